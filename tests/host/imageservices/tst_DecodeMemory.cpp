// The memory of decoding photos that claim little and cost much: arithmetic-coded progressive
// JPEGs of 10000 x 9999 pixels in a few hundred kilobytes, which pass the size checks but need
// all their coefficients (300 MB each) whatever size they are shown at.
#include "host/imageservices/DecodeBudget.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/ScaledJpegCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const QString Driver = QStringLiteral(DECODE_MEMORY_DRIVER);
constexpr QSize Large(10000, 9999);
// Four such photos together, as scaled copies or as thumbnails; one alone needs about 330 MB.
constexpr long PeakGoalKb = 400L * 1024;

struct ChildRun
{
    int exitCode = -1; // -1 when it did not end normally
    long peakKb = 0;   // its largest resident size
    QString err;
};

// Runs the driver and takes its peak memory from the kernel's account of that child alone. The
// fixtures are made by the driver too: a peak of this process would be passed on to its children.
ChildRun runDriver(const QStringList& arguments, const QString& errFile)
{
    std::vector<QByteArray> words{QFile::encodeName(Driver)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, QFile::encodeName(errFile).constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    ChildRun run;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
    QFile err(errFile);
    if (err.open(QIODevice::ReadOnly))
        run.err = QString::fromLocal8Bit(err.readAll());
    return run;
}

} // namespace

class TestDecodeMemory : public QObject
{
    Q_OBJECT
  private:
    QTemporaryDir m_dir;
    QStringList m_photos;
    QString m_withoutSubsampling;

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(Driver).isExecutable());
        const QString first = m_dir.filePath("photos/progressive-1.jpg");
        QVERIFY(QDir().mkpath(m_dir.filePath("photos")));
        const QString size = QStringLiteral("%1x%2").arg(Large.width()).arg(Large.height());
        const QString errFile = m_dir.filePath("driver-err.txt");
        ChildRun made = runDriver({"make", size, "subsampled", first}, errFile);
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        m_photos.append(first);
        for (int i = 2; i <= 4; ++i) {
            m_photos.append(m_dir.filePath(QStringLiteral("photos/progressive-%1.jpg").arg(i)));
            QVERIFY(QFile::copy(first, m_photos.last()));
        }
        // Small enough to pass every check of the declared size.
        QVERIFY2(QFileInfo(first).size() < 1024 * 1024,
                 qPrintable(QString::number(QFileInfo(first).size())));
        m_withoutSubsampling = m_dir.filePath("no-subsampling.jpg");
        made = runDriver({"make", size, "full", m_withoutSubsampling}, errFile);
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }

    // Four photos at once, each needing 300 MB of coefficients: the shared budget lets only one
    // decode at a time, where every thread used to hold one of its own.
    void fourAtOncePeak_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("scaled copies to 1024 x 768")
            << QStringList{"copies", "1024x768", m_dir.filePath("copies")};
        QTest::newRow("thumbnails of 128 pixels")
            << QStringList{"thumbnails", "128", m_dir.filePath("cache")};
    }
    void fourAtOncePeak()
    {
        QFETCH(QStringList, arguments);
        QVERIFY(QDir().mkpath(arguments.last()));
        const ChildRun run = runDriver(arguments + m_photos, m_dir.filePath("driver-err.txt"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer's quarantine keeps freed blocks on purpose, and its shadow memory counts.
        QSKIP("the peak is not meaningful under AddressSanitizer");
#endif
        qInfo("peak resident memory of four photos: %ld MB (goal under %ld MB)", run.peakKb / 1024,
              PeakGoalKb / 1024);
        QVERIFY2(run.peakKb < PeakGoalKb,
                 qPrintable(QStringLiteral("%1 MB").arg(run.peakKb / 1024)));
    }

    // 573 MB of coefficients is over the ceiling: refused with a message, not grown into.
    void overTheCeilingIsRefused()
    {
        const QString expected =
            m_withoutSubsampling + " is too large to decode (573 MB of memory; at most 512 MB)";
        mv::LoadOptions options;
        options.box = QSize(1024, 768);
        QCOMPARE(mv::loadPhoto(m_withoutSubsampling, options).error(), expected);
        QCOMPARE(mv::writeScaledJpeg(m_withoutSubsampling, m_dir.filePath("refused.jpg"),
                                     QSize(1024, 768), 80)
                     .error(),
                 expected);
        QVERIFY(!QFileInfo::exists(m_dir.filePath("refused.jpg")));
    }

    // A claim waits until it fits beside those in flight; one larger than the whole budget waits
    // until nothing else is in flight.
    void claimsWaitUntilTheyFit_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("wanted");
        QTest::newRow("two halves and a bit") << qint64(60) << qint64(60);
        QTest::newRow("larger than the budget") << qint64(1) << qint64(500);
    }
    void claimsWaitUntilTheyFit()
    {
        QFETCH(qint64, held);
        QFETCH(qint64, wanted);
        mv::DecodeBudget budget(100);
        mv::DecodeBudget::Lease first = budget.claim(held);
        std::atomic<bool> granted{false};
        std::thread other([&] {
            const mv::DecodeBudget::Lease second = budget.claim(wanted);
            granted = second.granted();
        });
        QTest::qWait(200);
        QVERIFY(!granted);
        first.release();
        other.join();
        QVERIFY(granted);
        QCOMPARE(budget.peak(), std::max(held, wanted));
        QCOMPARE(budget.inFlight(), qint64(0));
    }

    void cancelledWhileWaiting()
    {
        mv::DecodeBudget budget(100);
        const mv::DecodeBudget::Lease first = budget.claim(100);
        std::atomic<bool> cancel{false};
        std::atomic<bool> granted{true};
        std::thread other([&] { granted = budget.claim(50, &cancel).granted(); });
        QTest::qWait(100);
        cancel = true;
        other.join();
        QVERIFY(!granted);
        QCOMPARE(budget.inFlight(), qint64(100));
    }
};

QTEST_GUILESS_MAIN(TestDecodeMemory)
#include "tst_DecodeMemory.moc"
