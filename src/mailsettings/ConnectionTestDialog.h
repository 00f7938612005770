#pragma once

#include "hostlink/GuardedEvents.h"
#include "mail/smtp/ConnectionTest.h"
#include "settings/MailSettings.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace mv {

// The window of a connection test ("Test connection", object name "fsConnectionTest"): the test
// (testConnection) runs on a thread of its own as soon as the window is shown, while the window
// shows what happens and stays usable. Cancel (also Escape and the close box) stops the exchange
// at its next wait and closes the window once it has stopped; a finished test shows its result
// in the window, which "Close" then closes.
class ConnectionTestDialog : public GuardedEvents<QDialog>
{
    Q_OBJECT

  public:
    // The settings are copied; the copy's passwords are wiped when the test is over.
    ConnectionTestDialog(const MailSettings& settings, const TransportOptions& options,
                         QWidget* parent = nullptr);
    // For an OAuth2 account: the logon uses the tokens it gives (called on the test's thread).
    void setAccessTokenSource(AccessTokenSource accessToken)
    {
        m_accessToken = std::move(accessToken);
    }
    // Stops a test still running and waits for its thread.
    ~ConnectionTestDialog() override;

    bool isRunning() const { return m_state == State::Running || m_state == State::Cancelling; }
    bool isFinished() const { return m_state == State::Finished; }
    const Result<QString>& result() const { return m_result; }
    // What the window says now: the step under way, or the result.
    QString statusText() const;

    void reject() override;

  signals:
    // The test has ended with a result (not when it was cancelled).
    void testFinished();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    enum class State
    {
        Idle,
        Running,
        Cancelling,
        Finished
    };

    void start();
    void showProgressText(const QString& text);
    void exchangeEnded();
    void stopAndWait();

    QLabel* m_icon = nullptr;        // "iResult"
    QLabel* m_status = nullptr;      // "lStatus"
    QProgressBar* m_busy = nullptr;  // "pbBusy"
    QPushButton* m_button = nullptr; // "bCancel", "Close" once finished
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancel{false};
    State m_state = State::Idle;
    MailSettings m_settings;
    TransportOptions m_options;
    AccessTokenSource m_accessToken;
    Result<QString> m_result = Failure::cancelled(); // until the test has run
};

} // namespace mv
