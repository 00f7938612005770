#pragma once

#include <QString>

namespace mv {

// How delivery talks to whoever shows it: a progress window, a terminal, a test. Every call is
// made on the thread that runs DeliverMessage. The defaults do nothing.
class DeliveryObserver
{
  public:
    virtual ~DeliveryObserver() = default;

    // Shows what happens now ("Connecting to SMTP server...") and processes pending events.
    virtual void showProgressText(const QString& text) { (void)text; }
    // Processes pending events: at the checkpoints, about every 50 ms while the network is waited
    // on and after every chunk of the message, so that a window stays alive and Cancel can be
    // clicked.
    virtual void processPendingEvents() {}
    // The DATA text starts: `total` bytes are to go (the closing "." line included).
    virtual void workBegin(qint64 total) { (void)total; }
    // `sent` bytes of it have gone so far; may process pending events too.
    virtual void work(qint64 sent) { (void)sent; }
    // The cancel flag. Read at the checkpoints and whenever pending events have been processed:
    // once set, the exchange under way stops at once.
    virtual bool cancelRequested() { return false; }
    // A failure the user must see (an error box with OK), in the order they happen.
    virtual void showError(const QString& message) { (void)message; }
};

} // namespace mv
