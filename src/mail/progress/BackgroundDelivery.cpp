#include "mail/progress/BackgroundDelivery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <exception>

namespace mv {

namespace {

// About 25 updates a second: smooth to the eye, nothing for the window to catch up with.
constexpr qint64 kProgressIntervalMs = 40;

} // namespace

// Lives on the delivery's thread; every call is made there.
class BackgroundDelivery::Observer : public DeliveryObserver
{
  public:
    explicit Observer(BackgroundDelivery& owner) : m_owner(owner) {}

    void showProgressText(const QString& text) override { emit m_owner.progressText(text); }

    void workBegin(qint64 total) override
    {
        m_total = total;
        m_lastReport.start();
        emit m_owner.workBegan(total);
    }

    void work(qint64 sent) override
    {
        if (sent < m_total && m_lastReport.isValid() &&
            m_lastReport.elapsed() < kProgressIntervalMs)
            return;
        m_lastReport.restart();
        emit m_owner.workProgressed(sent, m_total);
    }

    bool cancelRequested() override { return m_owner.cancelRequested(); }

  private:
    BackgroundDelivery& m_owner;
    qint64 m_total = 0;
    QElapsedTimer m_lastReport;
};

BackgroundDelivery::BackgroundDelivery(Delivery delivery, QObject* parent)
    : QObject(parent), m_delivery(std::move(delivery))
{
}

BackgroundDelivery::~BackgroundDelivery()
{
    cancel();
    wait();
}

void BackgroundDelivery::wait()
{
    if (m_thread)
        m_thread->wait();
}

void BackgroundDelivery::start()
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] {
        Observer observer(*this);
        // Nothing may escape a thread; delivery itself never throws, but memory may run out.
        try {
            m_result = m_delivery(observer);
        } catch (const std::exception& error) {
            m_result =
                Failure{QCoreApplication::translate("mv::DeliveryText", "Could not send message."),
                        QString::fromLocal8Bit(error.what())};
        }
    }));
    m_thread->setObjectName(QStringLiteral("Mailvane delivery"));
    // Queued to this object's thread, after everything the delivery emitted before it ended.
    connect(m_thread.get(), &QThread::finished, this, &BackgroundDelivery::threadEnded,
            Qt::QueuedConnection);
    m_thread->start();
}

void BackgroundDelivery::threadEnded()
{
    m_thread->wait();
    m_finished = true;
    emit finished();
}

} // namespace mv
