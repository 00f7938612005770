/*
 * Checks TimeLeft's forecast of the seconds remaining, made from bytes sent, the total and the
 * elapsed time, and the text it makes from a count of seconds.
 */
#include "mail/progress/TimeLeft.h"

#include <QTest>

using mv::TimeLeft;

class TestTimeLeft : public QObject
{
    Q_OBJECT
  private slots:
    void forecast_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("seconds"); // -1: no forecast
        // Just under three seconds gives no forecast, even though bytes have gone.
        QTest::newRow("too early to tell") << 100LL << 1000LL << 2999LL << -1LL;
        QTest::newRow("nothing gone yet") << 0LL << 1000LL << 10000LL << -1LL;
        // 500 bytes in 4000 ms is 125 B/s, so the 500 bytes left take 4 s.
        QTest::newRow("half in four seconds") << 500LL << 1000LL << 4000LL << 4LL;
        // One byte left, at 999 bytes per 4 s, is a fraction of a second; it is rounded up to 1
        // and not shown as 0.
        QTest::newRow("rounded up, never 0 too early") << 999LL << 1000LL << 4000LL << 1LL;
        // 9,600,000 bytes left at 40,000 B/s gives 240 s.
        QTest::newRow("a slow line: 40 KB/s for 10 MB")
            << 400'000LL << 10'000'000LL << 10'000LL << 240LL;
        QTest::newRow("all gone") << 1000LL << 1000LL << 5000LL << 0LL;
    }
    void forecast()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, seconds);
        const std::optional<qint64> left = TimeLeft::seconds(sent, total, elapsedMs);
        QCOMPARE(left.value_or(-1), seconds);
    }

    void text_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << 40LL << "About 40 s left";
        QTest::newRow("minutes") << 185LL << "About 3 min 5 s left";
        // 7800 s is 2 h and 600 s; the hours form shows minutes and drops the seconds.
        QTest::newRow("hours") << 7800LL << "About 2 h 10 min left";
    }
    void text()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(TimeLeft::text(seconds), text);
    }
};

QTEST_GUILESS_MAIN(TestTimeLeft)
#include "tst_TimeLeft.moc"
