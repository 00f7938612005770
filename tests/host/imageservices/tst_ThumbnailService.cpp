#include "host/imageservices/FreedesktopThumbnails.h"
#include "host/imageservices/ThumbnailService.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <utime.h>

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

QString copyInto(const QTemporaryDir& dir, const QString& source, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::copy(source, path);
    return path;
}

int filesIn(const QString& folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

} // namespace

class TestThumbnailService : public QObject
{
    Q_OBJECT
  private slots:
    // An EXIF thumbnail is at hand: no waiting, nothing decoded, nothing stored.
    void embeddedThumbnailAtOnce()
    {
        QTemporaryDir dir;
        mv::ThumbnailService service(dir.filePath("thumbnails"));
        const auto answer = service.peek(Samples + "/lighthouse-portrait.jpg", 64);
        QVERIFY(answer && answer->ok());
        QCOMPARE(answer->value().size(), QSize(43, 64));
        QVERIFY(!QFileInfo::exists(dir.filePath("thumbnails")));
    }

    // Without one: pending, then made in the background and announced, then at hand; and kept
    // in the shared cache, from which a new service (or a file manager) takes it.
    void madeInTheBackgroundAndShared()
    {
        QTemporaryDir dir;
        const QString photo = copyInto(dir, Samples + "/forest-path.jpg", "forest.jpg");
        const QString cacheRoot = dir.filePath("thumbnails");
        {
            mv::ThumbnailService service(cacheRoot);
            QSignalSpy ready(&service, &mv::ThumbnailService::ready);
            QVERIFY(!service.peek(photo, 64));
            service.request(photo, 64);
            QVERIFY(ready.wait(10000));
            QCOMPARE(ready.first(), (QList<QVariant>{photo, 64}));
            const auto answer = service.peek(photo, 64);
            QVERIFY(answer && answer->ok());
            QCOMPARE(answer->value().size(), QSize(64, 43));
        }
        QCOMPARE(filesIn(cacheRoot + "/normal"), 1);
        QCOMPARE(filesIn(cacheRoot + "/large"), 1);

        // Spoil the photo but keep its time: the cached thumbnail still answers, which shows
        // the photo is not decoded again.
        const qint64 mtime = QFileInfo(photo).lastModified().toSecsSinceEpoch();
        QFile spoiled(photo);
        QVERIFY(spoiled.open(QIODevice::ReadWrite));
        spoiled.seek(spoiled.size() / 2);
        spoiled.write(QByteArray(100000, 'x'));
        spoiled.close();
        utimbuf times{mtime, mtime};
        QCOMPARE(utime(QFile::encodeName(photo).constData(), &times), 0);
        mv::ThumbnailService again(cacheRoot);
        const auto cached = again.peek(photo, 64);
        QVERIFY(cached && cached->ok());
        QCOMPARE(cached->value().size(), QSize(64, 43));
    }

    void damagedPhotoFailsOnce()
    {
        QTemporaryDir dir;
        mv::ThumbnailService service(dir.filePath("thumbnails"));
        const QString photo = Fixtures + "/jpeg-signature-then-rubbish.jpg";
        QSignalSpy ready(&service, &mv::ThumbnailService::ready);
        service.request(photo, 64);
        QVERIFY(ready.wait(10000));
        const auto answer = service.peek(photo, 64);
        QVERIFY(answer && !answer->ok());
        QVERIFY2(answer->error().contains("is damaged"), qPrintable(answer->error()));
        // Known now: asking again starts nothing.
        service.request(photo, 64);
        QVERIFY(!ready.wait(300));
    }

    // The blocking way, for windows that draw synchronously: the thumbnail right away, even
    // when the same photo is queued or being made in the background.
    void blockingThumbnail()
    {
        QTemporaryDir dir;
        mv::ThumbnailService service(dir.filePath("thumbnails"));
        QStringList photos;
        for (int i = 0; i < 6; ++i)
            photos.append(copyInto(dir, Samples + "/forest-path.jpg", QString("f%1.jpg").arg(i)));
        for (const QString& photo : photos)
            service.request(photo, 128, false);
        for (const QString& photo : photos) {
            const auto answer = service.thumbnail(photo, 128);
            QVERIFY(answer.ok());
            QCOMPARE(answer.value().size(), QSize(128, 85));
        }
        QCOMPARE(service.thumbnail(Samples + "/harbour-boats.png", 64).value().size(),
                 QSize(64, 43));
        service.waitForIdle();
    }

    // Scrolling fast past thousands of rows queues only the latest requests.
    void oldRequestsDropped()
    {
        QTemporaryDir dir;
        mv::ThumbnailService service(dir.filePath("thumbnails"));
        QSignalSpy ready(&service, &mv::ThumbnailService::ready);
        QImage small(60, 40, QImage::Format_RGB32);
        small.fill(Qt::darkGreen);
        const QString photo = dir.filePath("small.png");
        QVERIFY(small.save(photo));
        const int rows = 4 * mv::ThumbnailService::kMaxWaiting;
        // Different sizes stand for different photos: each is a request of its own.
        for (int size = 1; size <= rows; ++size)
            service.request(photo, size, true);
        service.waitForIdle();
        QCoreApplication::processEvents();
        QVERIFY2(ready.size() < rows / 2, qPrintable(QString::number(ready.size())));
        // The most recent one was served.
        QVERIFY(ready.contains(QList<QVariant>{photo, rows}));
    }
};

QTEST_GUILESS_MAIN(TestThumbnailService)
#include "tst_ThumbnailService.moc"
