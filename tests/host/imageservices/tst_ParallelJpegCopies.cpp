/*
 * Checks writeJpegCopies, which writes one fitted JPEG copy per job and returns one status per
 * job, in job order. The tests require that progress arrives on the calling thread and that the
 * thread count never changes the bytes written. A failing job must leave the others alone. A false
 * return from the progress callback cancels, and an empty job list still reports once.
 */
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/ParallelJpegCopies.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

QList<mv::JpegCopyJob> jobsFor(const QStringList& names, const QTemporaryDir& dir)
{
    QList<mv::JpegCopyJob> jobs;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A name with a slash is taken as a path as it stands. A bare name is looked up among the
        // samples.
        const QString source = names[i].contains('/') ? names[i] : Samples + "/" + names[i];
        // Destinations are numbered by index, so outcome[i] and jobs[i] refer to the same copy.
        jobs.append({source, dir.filePath(QString("copy-%1.jpg").arg(i))});
    }
    return jobs;
}

// Mixes JPEG, PNG and GIF sources.
const QStringList Photos = {"alpine-lake.jpg", "harbour-boats.png", "lighthouse-portrait.jpg",
                            "balloons.gif",    "tulip-fields.jpg",  "sunset-coast.jpg"};

} // namespace

class TestParallelJpegCopies : public QObject
{
    Q_OBJECT
  private slots:
    // Progress comes on the calling thread only, never goes down and ends at jobs x 100;
    // every copy is there, fitted to the box.
    void copiesWithProgressOnTheCallingThread()
    {
        QTemporaryDir dir;
        const QList<mv::JpegCopyJob> jobs = jobsFor(Photos, dir);
        QList<int> positions;
        bool otherThread = false;
        const QList<mv::Status> outcome =
            mv::writeJpegCopies(jobs, QSize(640, 480), 80, [&](int position) {
                // thread() is the test object's thread, the one that called writeJpegCopies.
                otherThread |= QThread::currentThread() != thread();
                positions.append(position);
                return true;
            });
        QVERIFY(!otherThread);
        QVERIFY(!mv::anyCancelled(outcome));
        QVERIFY(!positions.isEmpty());
        // Each job counts 100, so six jobs end at 600.
        QCOMPARE(positions.last(), int(jobs.size()) * 100);
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
        // Fitted into 640x480, the 3:2 photos give 640x427 and the portrait 320x480, while the GIF
        // fills the box.
        const QList<QSize> sizes = {{640, 427}, {640, 427}, {320, 480},
                                    {640, 480}, {640, 427}, {640, 427}};
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            QVERIFY(outcome[i].ok());
            QCOMPARE(mv::loadImage(jobs[i].destination).value().size(), sizes[i]);
        }
    }

    // The same copies on one thread and on four: same files, byte for byte.
    void threadsDoNotChangeTheResult()
    {
        QTemporaryDir one;
        QTemporaryDir four;
        const auto a = jobsFor(Photos, one);
        const auto b = jobsFor(Photos, four);
        // No callback, one thread against four. The outcomes are not checked here, only the files.
        mv::writeJpegCopies(a, QSize(400, 300), 70, {}, 1);
        mv::writeJpegCopies(b, QSize(400, 300), 70, {}, 4);
        for (qsizetype i = 0; i < a.size(); ++i) {
            QFile x(a[i].destination);
            QFile y(b[i].destination);
            QVERIFY(x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly));
            QCOMPARE(x.readAll(), y.readAll());
        }
    }

    void failedJobDoesNotStopTheOthers()
    {
        QTemporaryDir dir;
        const auto jobs = jobsFor({"alpine-lake.jpg", Fixtures + "/jpeg-signature-then-rubbish.jpg",
                                   Fixtures + "/no-such-photo.jpg", "balloons.gif"},
                                  dir);
        // With an empty callback, no progress is reported and nothing can cancel.
        const QList<mv::Status> outcome = mv::writeJpegCopies(jobs, QSize(100, 100), 50, {});
        QCOMPARE(outcome.size(), 4);
        QVERIFY(outcome[0].ok() && outcome[3].ok());
        QVERIFY(!outcome[1].ok() && !outcome[1].cancelled());
        QVERIFY(!outcome[2].ok() && !outcome[2].cancelled());
        QVERIFY(outcome[1].error().contains("is damaged"));
        QVERIFY(outcome[2].error().contains("Cannot read"));
        // A source that fails to decode leaves no file at its destination.
        QVERIFY(!QFileInfo::exists(jobs[1].destination));
    }

    // A stop asked for at the first report: nothing more starts, what was running stops, and
    // no job that was not written leaves a file.
    void stopAtOnce()
    {
        QTemporaryDir dir;
        QStringList many;
        for (int i = 0; i < 8; ++i)
            many += Photos;
        const auto jobs = jobsFor(many, dir);
        int calls = 0;
        // Returning false at the first report asks all work to stop.
        const QList<mv::Status> outcome = mv::writeJpegCopies(jobs, QSize(1024, 768), 80, [&](int) {
            ++calls;
            return false;
        });
        QVERIFY(mv::anyCancelled(outcome));
        const qsizetype written = std::count_if(outcome.begin(), outcome.end(),
                                                [](const mv::Status& copy) { return copy.ok(); });
        // Fewer than 24 of the 48 jobs may be written.
        QVERIFY2(written < jobs.size() / 2, qPrintable(QString::number(written)));
        QVERIFY(std::all_of(outcome.begin(), outcome.end(),
                            [](const mv::Status& copy) { return copy.ok() || copy.cancelled(); }));
        for (qsizetype i = 0; i < jobs.size(); ++i)
            QCOMPARE(QFileInfo::exists(jobs[i].destination), outcome[i].ok());
        // No file exists beyond the written copies, so nothing partial is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), int(written));
    }

    void nothingToDo()
    {
        QList<int> positions;
        const QList<mv::Status> outcome = mv::writeJpegCopies({}, QSize(10, 10), 50, [&](int p) {
            positions.append(p);
            return true;
        });
        QVERIFY(outcome.isEmpty());
        // An empty job list still reports position 0, once.
        QCOMPARE(positions, QList<int>{0});
    }
};

// Runs the tests with a core application only.
QTEST_GUILESS_MAIN(TestParallelJpegCopies)
#include "tst_ParallelJpegCopies.moc"
