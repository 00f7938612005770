#pragma once

#include "hostlink/GuardedEvents.h"
#include "mail/progress/BackgroundDelivery.h"

#include <QDialog>

#include <QElapsedTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace mv {

// The window that follows the delivery of a message ("fsProgress", caption "Sending message..."):
// the step under way in "LInfo", the upload in "ProgressBar" and "bCancel"; once an upload has
// taken a few seconds, the time it still needs beside the button ("LTimeLeft").
//
// run() shows it modally; its showing starts the delivery on a thread of its own
// (BackgroundDelivery), once per showing, and the window closes itself as soon as the delivery has
// returned. Meanwhile the window stays responsive: the network never runs on its thread. Cancel,
// Escape and the close box all ask the delivery to stop, which it does at once (after the final
// "." it waits for the server's answer instead, and LInfo says so); the window still closes only
// once the delivery has returned, so that nothing of it outlives the window.
class SendProgressDialog : public GuardedEvents<QDialog>
{
    Q_OBJECT

  public:
    explicit SendProgressDialog(QWidget* parent = nullptr);
    ~SendProgressDialog() override;

    // Shows the window modally while `delivery` runs and returns what it returned. The delivery
    // must not touch windows (see BackgroundDelivery).
    Status run(BackgroundDelivery::Delivery delivery);

    // True from run() until the delivery has returned.
    bool isBusy() const { return m_busy; }
    bool cancelRequested() const { return m_delivery && m_delivery->cancelRequested(); }

  public slots:
    // bCancel: the delivery stops at once; the window closes when it has returned.
    void cancel();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void showText(const QString& text);
    void beginWork(qint64 total);
    void showWork(qint64 sent, qint64 total);
    void showAwaitingAnswer();
    void deliveryFinished();
    int barValue(qint64 bytes) const;

    QLabel* m_info = nullptr;              // "LInfo"
    QProgressBar* m_progressBar = nullptr; // "ProgressBar"
    QPushButton* m_cancelButton = nullptr; // "bCancel"
    QLabel* m_timeLeft = nullptr;          // "LTimeLeft"
    QElapsedTimer m_upload;
    std::unique_ptr<BackgroundDelivery> m_delivery;
    bool m_busy = false;
    bool m_startedThisShowing = false;
    bool m_uploadComplete = false; // the final "." has gone: the server's answer is awaited
    int m_barShift = 0; // a progress bar counts in int: large byte counts are scaled down
};

} // namespace mv
