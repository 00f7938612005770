// Every way the host and the image services open a photo by its name, given a named pipe under
// a photo's name or a link to one: each refuses it at once instead of waiting for a writer.
#include "host/core/PhotoCatalog.h"
#include "host/imageservices/FreedesktopThumbnails.h"
#include "host/imageservices/ImageFolder.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegHead.h"
#include "host/imageservices/PictureFile.h"
#include "host/imageservices/Thumbnail.h"
#include "host/imageservices/ThumbnailService.h"
#include "host/photofacts/PhotoMetadata.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Samples = testsupport::samplePhotos();
// Seconds a reader may take before it counts as blocked.
constexpr unsigned BlockedAfter = 10;

// How a reader ended in the child: it turned the path down, it opened and read it, or a signal
// ended it before it could exit.
enum class Outcome
{
    Refused,
    Accepted,
    Blocked
};

// Runs the reader in a child process, which an alarm ends should it block.
Outcome runInChild(const std::function<bool()>& refuses)
{
    // Forking keeps a reader that hangs on the pipe out of the test process; the child works on
    // its own copy of everything the lambda captured.
    const pid_t child = fork();
    if (child == 0) {
        // The default action of SIGALRM ends the child after BlockedAfter seconds, and the parent
        // sees this as death by a signal.
        alarm(BlockedAfter);
        // _exit skips the parent's atexit handlers and static destructors; exit code 0 reports
        // refused and 1 reports accepted.
        _exit(refuses() ? 0 : 1);
    }
    int status = 0;
    // A failed fork or a failed wait is reported as Blocked, so the calling comparison fails.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return Outcome::Blocked;
    if (WIFSIGNALED(status))
        return Outcome::Blocked;
    return WEXITSTATUS(status) == 0 ? Outcome::Refused : Outcome::Accepted;
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestPictureFile : public QObject
{
    Q_OBJECT
  private:
    // One temporary folder serves the whole test case; initTestCase fills it once and every test
    // reads it.
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.filePath("photos"); }
    QString photo() const { return folder() + "/a.jpg"; }
    QString link() const { return folder() + "/b.jpg"; }
    QString pipe() const { return folder() + "/.pipe"; }

  private slots:
    // No process ever writes to the FIFO, so any open of it that waits for a writer would hang.
    // The link target is relative and resolves inside folder().
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", photo()));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe()).constData(), 0600), 0);
        QVERIFY(QFile::link(".pipe", link()));
    }

    // An empty error marks a row that must open the file and yield JPEG bytes. Otherwise the error
    // is the text openPictureFile must give after "Cannot read ".
    void openingByKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("photo") << photo() << "";
        QTest::newRow("link to the photo") << "link-to-photo"
                                           << "";
        QTest::newRow("pipe") << pipe() << pipe() + ": not a regular file";
        // The link is refused with its own path in the message, not the path of the pipe it leads
        // to.
        QTest::newRow("link to a pipe") << link() << link() + ": not a regular file";
        QTest::newRow("folder") << folder() << folder() + ": not a regular file";
        QTest::newRow("device") << "/dev/null"
                                << "/dev/null: not a regular file";
        QTest::newRow("missing") << folder() + "/none.jpg"
                                 << folder() + "/none.jpg: No such file or directory";
    }
    void openingByKind()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        // This row's link is made in m_dir itself, outside folder(), which keeps it out of the
        // listing checked in readersRefuseALinkToAPipe. The exists check skips making the link a
        // second time.
        if (path == "link-to-photo") {
            path = m_dir.filePath("link-to-photo.jpg");
            QVERIFY(QFile::exists(path) || QFile::link(photo(), path));
        }
        const Outcome outcome = runInChild([&] {
            QFile file;
            const mv::Status opened = mv::openPictureFile(file, path);
            if (opened)
                return file.read(3) != QByteArray("\xFF\xD8\xFF");
            return opened.error() == "Cannot read " + error;
        });
        QCOMPARE(outcome, error.isEmpty() ? Outcome::Accepted : Outcome::Refused);
    }

    // Each row's number indexes the refuses array below, so the rows and the lambdas must stay in
    // the same order.
    void readersRefuseALinkToAPipe_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("format detection") << 0;
        QTest::newRow("whole file for decoding") << 1;
        QTest::newRow("JPEG head") << 2;
        QTest::newRow("loadImage") << 3;
        QTest::newRow("makeThumbnail") << 4;
        QTest::newRow("embeddedThumbnail") << 5;
        QTest::newRow("folder listing") << 6;
        QTest::newRow("thumbnail service") << 7;
        QTest::newRow("photo metadata") << 8;
        QTest::newRow("host's photo arguments") << 9;
    }
    void readersRefuseALinkToAPipe()
    {
        QFETCH(int, reader);
        const QString path = link();
        const QString cache = m_dir.filePath("cache");
        // Each lambda returns true when its reader turned the link down. Examples are an Unknown
        // format, a failed Result, or a listing that holds only a.jpg.
        const std::function<bool()> refuses[] = {
            [&] { return mv::detectImageFileFormat(path) == mv::ImageFormat::Unknown; },
            [&] {
                const mv::Result<QByteArray> data = mv::readImageFile(path);
                return !data && data.error().contains(path);
            },
            [&] {
                const mv::Result<mv::JpegHead> head = mv::readJpegHead(path);
                return !head && !head.error().isEmpty();
            },
            [&] { return !mv::loadImage(path, QSize(64, 64)).ok(); },
            [&] { return !mv::makeThumbnail(path, 64).ok(); },
            [&] { return !mv::embeddedThumbnail(path, 64).ok(); },
            [&] { return mv::listImageFiles(folder()) == QStringList{photo()}; },
            [&] {
                mv::ThumbnailService service(cache);
                return !service.thumbnail(path, 64).ok();
            },
            [&] { return mv::readPhotoMetadata(path).mimeType.isEmpty(); },
            [&] {
                const mv::PhotoArguments arguments =
                    mv::resolvePhotoArguments({path, photo()}).value;
                // Given the link and the real photo, only the photo is catalogued, and the link is
                // listed as skipped along with its reason.
                return arguments.catalog.size() == 1 &&
                       arguments.skipped == QStringList{path + ": not a regular file"};
            },
        };
        QCOMPARE(runInChild(refuses[reader]), Outcome::Refused);
    }

    // The freedesktop cache is shared with other programs: a pipe planted where a thumbnail
    // would be is passed over.
    void pipeInTheThumbnailCache()
    {
        const QString root = m_dir.filePath("shared-cache");
        const mv::FreedesktopThumbnails cache(root);
        const QImage picture = mv::loadImage(photo(), QSize(128, 128)).value();
        QVERIFY(!picture.isNull());
        QVERIFY(cache.store(photo(), QSize(1600, 1067), picture));
        const QStringList written = QDir(root + "/normal").entryList({"*.png"}, QDir::Files);
        QCOMPARE(written.size(), 1);
        const QString thumbnail = root + "/normal/" + written.first();
        // The stored PNG is replaced by a FIFO of the same name. find must then return a null
        // image within the alarm's time.
        QVERIFY(QFile::remove(thumbnail));
        QCOMPARE(::mkfifo(QFile::encodeName(thumbnail).constData(), 0600), 0);
        QCOMPARE(runInChild([&] { return cache.find(photo(), 128).isNull(); }), Outcome::Refused);
    }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_PictureFile.moc"
