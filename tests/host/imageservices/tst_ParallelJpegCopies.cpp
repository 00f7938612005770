#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/ParallelJpegCopies.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

const QString Samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos");
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

QList<mv::JpegCopyJob> jobsFor(const QStringList& names, const QTemporaryDir& dir)
{
    QList<mv::JpegCopyJob> jobs;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString source = names[i].contains('/') ? names[i] : Samples + "/" + names[i];
        jobs.append({source, dir.filePath(QString("copy-%1.jpg").arg(i))});
    }
    return jobs;
}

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
        const mv::JpegCopyOutcome outcome =
            mv::writeJpegCopies(jobs, QSize(640, 480), 80, [&](int position) {
                otherThread |= QThread::currentThread() != thread();
                positions.append(position);
                return true;
            });
        QVERIFY(!otherThread);
        QVERIFY(!outcome.cancelled);
        QVERIFY(!positions.isEmpty());
        QCOMPARE(positions.last(), int(jobs.size()) * 100);
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
        const QList<QSize> sizes = {{640, 427}, {640, 427}, {320, 480},
                                    {640, 480}, {640, 427}, {640, 427}};
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            QCOMPARE(outcome.states[i], mv::JpegCopyState::Written);
            QCOMPARE(mv::loadImage(jobs[i].destination).image.size(), sizes[i]);
        }
    }

    // The same copies on one thread and on four: same files, byte for byte.
    void threadsDoNotChangeTheResult()
    {
        QTemporaryDir one;
        QTemporaryDir four;
        const auto a = jobsFor(Photos, one);
        const auto b = jobsFor(Photos, four);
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
        const mv::JpegCopyOutcome outcome = mv::writeJpegCopies(jobs, QSize(100, 100), 50, {});
        QCOMPARE(outcome.states,
                 (QList<mv::JpegCopyState>{mv::JpegCopyState::Written, mv::JpegCopyState::Failed,
                                           mv::JpegCopyState::Failed, mv::JpegCopyState::Written}));
        QVERIFY(outcome.errors[1].contains("is damaged"));
        QVERIFY(outcome.errors[2].contains("Cannot read"));
        QVERIFY(outcome.errors[0].isEmpty() && outcome.errors[3].isEmpty());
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
        const mv::JpegCopyOutcome outcome =
            mv::writeJpegCopies(jobs, QSize(1024, 768), 80, [&](int) {
                ++calls;
                return false;
            });
        QVERIFY(outcome.cancelled);
        const qsizetype written = outcome.states.count(mv::JpegCopyState::Written);
        QVERIFY2(written < jobs.size() / 2, qPrintable(QString::number(written)));
        QCOMPARE(outcome.states.count(mv::JpegCopyState::Failed), 0);
        for (qsizetype i = 0; i < jobs.size(); ++i)
            QCOMPARE(QFileInfo::exists(jobs[i].destination),
                     outcome.states[i] == mv::JpegCopyState::Written);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), int(written));
    }

    void nothingToDo()
    {
        QList<int> positions;
        const mv::JpegCopyOutcome outcome = mv::writeJpegCopies({}, QSize(10, 10), 50, [&](int p) {
            positions.append(p);
            return true;
        });
        QVERIFY(outcome.states.isEmpty());
        QCOMPARE(positions, QList<int>{0});
    }
};

QTEST_GUILESS_MAIN(TestParallelJpegCopies)
#include "tst_ParallelJpegCopies.moc"
