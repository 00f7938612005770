/*
 * Runs a scripted delivery function through BackgroundDelivery and checks, from the test's own
 * thread, the signals it relays and how a cancel reaches the function. The first test feeds ten
 * thousand progress calls and expects a short, ordered stream that ends with finished(). The
 * data-driven second test has the function poll the cancel flag and measures how fast it ends when
 * the cancel is set before the start, during the run, or by destroying the object.
 */
#include "mail/progress/BackgroundDelivery.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using mv::BackgroundDelivery;
using mv::DeliveryObserver;
using mv::Failure;
using mv::Status;

class TestBackgroundDelivery : public QObject
{
    Q_OBJECT
  private slots:
    // What the delivery reports reaches the creating thread in order, the upload's progress
    // thinned out but with its end, and finished() comes last with the delivery's result.
    void relaysInOrder()
    {
        QThread* deliveryThread = nullptr;
        BackgroundDelivery delivery([&](DeliveryObserver& observer) {
            deliveryThread = QThread::currentThread();
            observer.showProgressText(QStringLiteral("Connecting to SMTP server..."));
            observer.workBegin(100000);
            // Ten thousand calls at 10, 20, … 100000. The last one equals the total and must
            // survive the thinning as the "all 100000" event.
            for (qint64 sent = 10; sent <= 100000; sent += 10)
                observer.work(sent);
            observer.showProgressText(QStringLiteral("Start disconnecting..."));
            return Failure{QStringLiteral("not shown here"), {}};
        });
        QStringList events;
        int workSignals = 0;
        connect(&delivery, &BackgroundDelivery::progressText, this, [&](const QString& text) {
            // Handlers must run on the test object's thread, so the relay has to queue the signals
            // across from the delivery thread. This comparison fails if a handler runs on the
            // worker.
            QCOMPARE(QThread::currentThread(), thread());
            events << text;
        });
        connect(&delivery, &BackgroundDelivery::workBegan, this,
                [&](qint64 total) { events << QStringLiteral("begin %1").arg(total); });
        connect(&delivery, &BackgroundDelivery::workProgressed, this,
                [&](qint64 sent, qint64 total) {
                    ++workSignals;
                    if (sent == total)
                        events << QStringLiteral("all %1").arg(total);
                });
        connect(&delivery, &BackgroundDelivery::finished, this, [&] {
            QVERIFY(delivery.isFinished());
            events << QStringLiteral("finished");
        });
        delivery.start();
        delivery.start(); // only once
        // The wait spins the event loop, which is what delivers the queued signals; without it
        // none of the handlers would run.
        QTRY_VERIFY(delivery.isFinished());
        QVERIFY(deliveryThread && deliveryThread != thread());
        QCOMPARE(events, (QStringList{"Connecting to SMTP server...", "begin 100000", "all 100000",
                                      "Start disconnecting...", "finished"}));
        // Ten thousand chunks in a moment make a handful of updates, not ten thousand.
        QVERIFY2(workSignals < 100, qPrintable(QString::number(workSignals)));
        QCOMPARE(delivery.result().error(), QStringLiteral("not shown here"));
    }

    // The flag reaches a delivery waiting on the network at its next look, also when set before
    // the start; destroying the object stops a delivery under way and waits for it.
    void cancelReachesTheDelivery_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("while it runs") << "running";
        QTest::newRow("before the start") << "before";
        QTest::newRow("by the destructor") << "destructor";
    }
    void cancelReachesTheDelivery()
    {
        QFETCH(QString, when);
        std::atomic<bool> sawCancel{false};
        auto delivery = std::make_unique<BackgroundDelivery>([&](DeliveryObserver& observer) {
            QElapsedTimer waited;
            waited.start();
            // Polls every 5 ms for at most 20 s, so a missed cancel shows up as a run far beyond
            // the 1000 ms bounds checked below.
            while (!observer.cancelRequested() && waited.elapsed() < 20000)
                QThread::msleep(5);
            sawCancel = observer.cancelRequested();
            return sawCancel ? Status(Failure::cancelled()) : Status();
        });
        if (when == u"before")
            delivery->cancel();
        delivery->start();
        QElapsedTimer stopping;
        if (when == u"destructor") {
            QTest::qWait(50);
            stopping.start();
            // Reset runs the destructor, which must cancel and wait for the delivery: sawCancel is
            // read right after and would still be false if the function were sleeping.
            delivery.reset();
            QVERIFY(sawCancel);
            QVERIFY(stopping.elapsed() < 1000);
            return;
        }
        if (when == u"running") {
            QTest::qWait(50);
            // Fifty ms in, the function is still polling, so this cancel lands mid-run rather than
            // before the start.
            QVERIFY(!delivery->isFinished());
            delivery->cancel();
        }
        stopping.start();
        QTRY_VERIFY_WITH_TIMEOUT(delivery->isFinished(), 2000);
        QVERIFY(stopping.elapsed() < 1000);
        // Covers the running and before rows; the destructor row returned earlier because the
        // object no longer exists.
        QVERIFY(delivery->result().cancelled());
    }
};

// The GUI-less main gives the test a core application, whose event loop carries the cross-thread
// signals.
QTEST_GUILESS_MAIN(TestBackgroundDelivery)
#include "tst_BackgroundDelivery.moc"
