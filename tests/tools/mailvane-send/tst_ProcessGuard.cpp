/*
 * Checks the process-wide stop guard by running each case in a forked child, which reports back
 * through its exit status. The child installs the guard, names a working folder and raises
 * signals. The first stop signal only sets a flag, which stopRequested reports. A second stop
 * signal removes the folder and ends the process with 128 plus the signal number. makeUndumpable
 * is checked the same way, through prctl in a child.
 */
#include "tools/mailvane-send/ProcessGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace guard = mv::processGuard;

class TestProcessGuard : public QObject
{
    Q_OBJECT
  private slots:
    // Each case runs in a child process: the guard is for a whole process, and the second signal
    // ends it. The child reports by its exit status.
    void stopSignals_data()
    {
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<int>("status");         // of the child
        QTest::addColumn<bool>("folderRemoved"); // by the signal handler itself
        // Status 3 means stopRequested was true when the child finished its signals; 4 means it
        // was false.
        QTest::newRow("first Ctrl-C asks the run to stop") << QList<int>{SIGINT} << 3 << false;
        QTest::newRow("SIGHUP asks too") << QList<int>{SIGHUP} << 3 << false;
        // A second stop signal ends the child through a normal exit, which is why WIFEXITED is
        // checked, with the folder already gone.
        QTest::newRow("second Ctrl-C") << QList<int>{SIGINT, SIGINT} << 128 + SIGINT << true;
        QTest::newRow("Ctrl-C, then SIGHUP") << QList<int>{SIGINT, SIGHUP} << 128 + SIGHUP << true;
        QTest::newRow("SIGTERM twice") << QList<int>{SIGTERM, SIGTERM} << 128 + SIGTERM << true;
        // Raising SIGPIPE neither kills the child nor counts as a request to stop.
        QTest::newRow("SIGPIPE is ignored") << QList<int>{SIGPIPE} << 4 << false;
    }
    void stopSignals()
    {
        QFETCH(QList<int>, sent);
        QFETCH(int, status);
        QFETCH(bool, folderRemoved);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("mailvane-send-x"));
        // A nested folder and several files show that removal goes down through the whole tree.
        QVERIFY(QDir().mkpath(folder + "/1"));
        for (const char* name : {"message.htm", "1/photo.jpg", "2.jpg"}) {
            QFile file(folder + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        }
        // A link in the folder is removed as a link; what it points to stays.
        const QString outside = parent.filePath(QStringLiteral("keep.jpg"));
        QFile keep(outside);
        QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("keep") == 4);
        keep.close();
        QVERIFY(QFile::link(outside, folder + "/link.jpg"));

        // Flushing stdio buffers before fork keeps text that is still buffered from being written
        // by both processes.
        std::fflush(nullptr);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            guard::install();
            guard::setWorkingFolder(folder);
            for (int signal : sent)
                raise(signal);
            // _exit skips exit handlers, so the child does not run the parent's QtTest cleanup.
            _exit(guard::stopRequested() ? 3 : 4);
        }
        int waited = 0;
        QCOMPARE(waitpid(child, &waited, 0), child);
        QVERIFY(WIFEXITED(waited));
        QCOMPARE(WEXITSTATUS(waited), status);
        QCOMPARE(!QFileInfo::exists(folder), folderRemoved);
        QVERIFY(QFile::exists(outside));
    }

    void undumpable()
    {
        std::fflush(nullptr);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Checking the flag first proves that makeUndumpable changed it, rather than finding
            // it already cleared.
            const bool before = prctl(PR_GET_DUMPABLE) == 1;
            const bool done = guard::makeUndumpable();
            _exit(before && done && prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
        }
        int waited = 0;
        QCOMPARE(waitpid(child, &waited, 0), child);
        QVERIFY(WIFEXITED(waited));
        QCOMPARE(WEXITSTATUS(waited), 0);
    }
};

QTEST_GUILESS_MAIN(TestProcessGuard)
#include "tst_ProcessGuard.moc"
