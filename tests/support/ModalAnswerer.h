#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// The modal window a user would answer now, or null.
QWidget* activeModal();

// The active modal window if it is a T (a QMessageBox, a dialog class), else null.
template <class T> T* activeModal()
{
    return qobject_cast<T*>(activeModal());
}

// Clicks a message box's button.
void pressBoxButton(QWidget* window, QMessageBox::StandardButton which);

// Clicks a message box's button `which`, or its first button when it has no such.
void pressBoxButtonOrFirst(QWidget* window, QMessageBox::StandardButton which);

// Answers a message box as a hurried user would: OK where there is one, else Yes, else the first
// button.
void confirmBox(QWidget* window);

// Answers the modal windows that come up as a user would, from a timer that looks every 10 ms
// for as long as the answerer lives. Steps are answered in order: each waits for the active modal
// window it names (by object name, or any message box for kBox), then acts on it. Rules answer
// every window they name that no step is waiting for. The texts of the message boxes answered
// are kept.
class ModalAnswerer : public QObject
{
  public:
    using Action = std::function<void(QWidget* window)>;
    static inline const QString kBox = QStringLiteral("QMessageBox");

    // What becomes of the message boxes no step or rule waits for.
    enum OtherBoxes
    {
        LeaveBoxes,
        ConfirmBoxes
    };

    explicit ModalAnswerer(OtherBoxes otherBoxes = LeaveBoxes, QObject* parent = nullptr);
    // An answerer that answers every message box with `everyBox` (pressBoxButtonOrFirst).
    explicit ModalAnswerer(QMessageBox::StandardButton everyBox);
    // An answerer with one watch (whenever).
    explicit ModalAnswerer(std::function<bool(QWidget* window)> watch);

    // The next window named `windowName`, once the steps before it are done, gets `action`. The
    // action runs from a timer of its own: it may open a modal window, whose event loop must
    // still get the answerer's looks.
    ModalAnswerer& then(const QString& windowName, Action action);
    // The next message box is answered with `button`.
    ModalAnswerer& thenPress(QMessageBox::StandardButton button);
    // Every window named `windowName` that no step waits for gets `action` at once.
    ModalAnswerer& always(const QString& windowName, Action action);
    // Runs `watch` on each visible top-level window, modal or not, at every look; `watch`
    // returns true when it has dealt with the window. For windows that are
    // answered only once they are ready (a test that has finished, a link that is shown).
    ModalAnswerer& whenever(std::function<bool(QWidget* window)> watch);
    // Every message box that no step waits for is confirmed (confirmBox).
    ModalAnswerer& confirmBoxes();
    // When the next step's window has not come after `ms`, says so, closes whatever modal window
    // is open and drops the steps: a missing window fails the test instead of hanging it.
    ModalAnswerer& giveUpAfter(int ms);

    // Whether every step has been answered; whether the answerer gave up waiting.
    bool done() const { return m_steps.isEmpty(); }
    bool gaveUp() const { return m_gaveUp; }

    QStringList boxTexts; // the texts of the message boxes answered, in order

  private:
    struct Step
    {
        QString windowName;
        Action action;
    };

    static bool matches(const QString& windowName, QWidget* window);
    void look();

    QTimer m_timer;
    QList<Step> m_steps;
    QList<Step> m_rules;
    QList<std::function<bool(QWidget*)>> m_watches;
    QPointer<QWidget> m_lastHandled;
    QElapsedTimer m_waiting;
    int m_giveUpMs = -1;
    bool m_gaveUp = false;
};

// Answers the modal dialog named `objectName` that a command is about to open: `answer` runs
// inside the dialog's own event loop and must close it. Gives up after five seconds, closing
// whatever modal window is open, so that a missing dialog fails the test instead of hanging it.
void answerDialog(const QString& objectName, ModalAnswerer::Action answer);

} // namespace testsupport
