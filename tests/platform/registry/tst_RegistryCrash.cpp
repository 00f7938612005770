#include "platform/registry/Registry.h"
#include "tests/support/TempXdgHome.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

using testsupport::TempXdgHome;

using namespace mv;

namespace {

const QString kKey = QStringLiteral("\\Software\\Burst");

} // namespace

// A writer killed with SIGKILL in the middle of a burst of writes must leave a database that
// opens and holds, for every value, either its old or its new value.
class TestRegistryCrash : public QObject
{
    Q_OBJECT
  private slots:
    void killedWriterLeavesOldOrNewValues_data()
    {
        QTest::addColumn<int>("busyMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 20 ms") << 20;
        QTest::newRow("after 120 ms") << 120;
    }
    void killedWriterLeavesOldOrNewValues()
    {
        QFETCH(int, busyMs);
        TempXdgHome home;
        // Each cycle starts on the database the previous killed writer left behind.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            const QString run = QStringLiteral("c%1").arg(cycle);
            QProcess writer;
            writer.start(QStringLiteral(BURST_WRITER), {run});
            QVERIFY(writer.waitForStarted());
            QVERIFY2(writer.waitForReadyRead(20000), "the writer did not finish its first round");
            QCOMPARE(writer.readAllStandardOutput().trimmed(), QByteArray("ready"));

            // Another process reads while the writer is busy: the busy timeout covers it.
            QElapsedTimer busy;
            busy.start();
            Registry reader;
            while (busy.elapsed() < busyMs) {
                QVERIFY(reader.openKey(kKey, false));
                QVERIFY(reader.readString(QStringLiteral("V00")).startsWith(run));
            }
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            verifyOldOrNew(run);
        }
    }

  private:
    // Values are written in order V00..V19, then Blob, round after round; what survives the kill
    // must be the state after some whole write: V00 holds the newest round, every later value
    // the same round or the one before, never ahead of the value before it.
    static void verifyOldOrNew(const QString& run)
    {
        Registry registry;
        QVERIFY(registry.openKey(kKey, false));
        QList<int> rounds;
        for (int i = 0; i < 20; ++i) {
            const QString value =
                registry.readString(QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY2(value.startsWith(run + QLatin1Char('-')), qPrintable(value));
            bool ok = false;
            rounds << value.mid(run.size() + 1).toInt(&ok);
            QVERIFY(ok);
        }
        const int newest = rounds.first();
        for (qsizetype i = 1; i < rounds.size(); ++i) {
            QVERIFY2(
                rounds[i] == newest || rounds[i] == newest - 1,
                qPrintable(
                    QStringLiteral("V%1 holds round %2 of %3").arg(i).arg(rounds[i]).arg(newest)));
            QVERIFY(rounds[i] <= rounds[i - 1]);
        }
        const QByteArray blob = registry.readBinaryData(QStringLiteral("Blob"));
        QCOMPARE(blob.size(), 8192);
        QCOMPARE(blob.count(blob.at(0)), blob.size()); // one round's blob, not a mix
        const char older = char(newest - 1);
        if (rounds.last() == newest)
            QVERIFY(blob.at(0) == char(newest) || blob.at(0) == older);
        else
            QCOMPARE(blob.at(0), older);
    }
};

QTEST_GUILESS_MAIN(TestRegistryCrash)
#include "tst_RegistryCrash.moc"
