#pragma once

#include "mail/smtp/DeliverMessage.h"
#include "mail/smtp/DeliveryObserver.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace mv {

// Runs one delivery on a thread of its own, so that the window showing it stays responsive
// however long a name lookup, a handshake or a server's reply takes, and relays what the delivery
// reports as signals to the thread that made this object (queued: the slots run there).
//
// The delivery gets an observer whose cancelRequested() reads the flag cancel() sets; the
// network layer asks it about every 50 ms while it waits and after every chunk of the message, so
// a cancelled exchange stops at once (a half-sent message is dropped without its final "."), but
// once the final "." has gone the server's answer is awaited and decides the result. The
// upload's progress is reported at most about 25 times a second, and always at its end, so that
// a fast connection does not flood the window with updates. Errors are not relayed: they are in
// the result, to be shown once the delivery is over.
//
// The delivery must not touch windows, and nothing it uses may be touched by the other thread
// until finished() has been emitted.
class BackgroundDelivery : public QObject
{
    Q_OBJECT

  public:
    using Delivery = std::function<Status(DeliveryObserver& observer)>;

    explicit BackgroundDelivery(Delivery delivery, QObject* parent = nullptr);
    // Cancels a delivery still under way and waits for its thread.
    ~BackgroundDelivery() override;

    // Starts the delivery; only the first call of an object does anything.
    void start();
    // Asks the delivery to stop; safe from any thread, also before start() or after the end.
    void cancel() { m_cancel.store(true); }
    bool cancelRequested() const { return m_cancel.load(); }
    // Blocks until the delivery has returned (at once when it never started).
    void wait();
    bool isStarted() const { return m_thread != nullptr; }
    bool isFinished() const { return m_finished; }
    // What the delivery returned; complete once finished() has been emitted or wait() returned.
    const Status& result() const { return m_result; }

  signals:
    void progressText(const QString& text);
    // The message text starts: `total` bytes are to go.
    void workBegan(qint64 total);
    void workProgressed(qint64 sent, qint64 total);
    // The delivery has returned and its thread has ended.
    void finished();

  private:
    class Observer;

    void threadEnded();

    Delivery m_delivery;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancel{false};
    Status m_result = Failure{}; // a delivery that never ran sent nothing and shows nothing
    bool m_finished = false;
};

} // namespace mv
