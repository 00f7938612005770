/*
 * Tests mv::FreedesktopThumbnails, the thumbnail cache shared with other desktop programs. File
 * URIs are checked against GLib's own g_filename_to_uri, loaded at run time. Each test works in a
 * temporary folder on a copy of a sample photo, so the path and modification time belong to the
 * test. Thumbnails are both written by the class and planted by hand with their Thumb::URI and
 * Thumb::MTime text chunks, then looked up with find.
 */
#include "host/imageservices/FreedesktopThumbnails.h"
#include "tests/support/TestPaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

const QString Samples = testsupport::samplePhotos();

// GLib's own g_filename_to_uri(), which GNOME's file manager and thumbnailers name thumbnails by.
QByteArray glibUri(const QByteArray& path)
{
    // The handle is static, so GLib is opened once and kept for every call; without GLib the
    // result is empty and uriAsGlibWritesIt fails with its own message.
    static void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW);
    if (!glib)
        return {};
    using ToUri = char* (*)(const char*, const char*, void**);
    using Free = void (*)(void*);
    const auto toUri = reinterpret_cast<ToUri>(dlsym(glib, "g_filename_to_uri"));
    const auto release = reinterpret_cast<Free>(dlsym(glib, "g_free"));
    char* uri = toUri(path.constData(), nullptr, nullptr);
    const QByteArray result(uri);
    // The string was allocated by GLib, so it is freed with GLib's g_free once it has been copied
    // into the QByteArray.
    release(uri);
    return result;
}

QImage solid(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A fresh copy gives each test a photo whose name and modification time it controls; the result of
// the copy is not checked.
QString copyPhoto(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::copy(Samples + "/forest-path.jpg", path);
    return path;
}

// Keeps only the permission bits, so 0600 and 0700 can be compared directly; gives -1 when stat
// fails.
int modeOf(const QString& path)
{
    struct stat info;
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

class TestFreedesktopThumbnails : public QObject
{
    Q_OBJECT
  private slots:
    // Each row needs different escaping: blanks, reserved characters, UTF-8 and bytes that are
    // unsafe in URIs.
    void uriAsGlibWritesIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/photos/holiday/img_0001.jpg";
        QTest::newRow("blanks and brackets") << "/photos/Summer 2023 [best]/a (1).jpg";
        QTest::newRow("reserved characters") << "/p/#1 50% off; a&b=c+d,e!$'*@~:x.jpg";
        QTest::newRow("non-ascii") << "/fotos/München/Grüße ž 写真.jpg";
        QTest::newRow("odd bytes") << "/p/quote\" less< more> caret^ grave` {brace}|bar\\.jpg";
    }
    void uriAsGlibWritesIt()
    {
        QFETCH(QString, path);
        const QByteArray expected = glibUri(QFile::encodeName(path));
        QVERIFY2(!expected.isEmpty(), "GLib is not loadable");
        QCOMPARE(mv::FreedesktopThumbnails::fileUri(path), expected);
    }

    // Stored as the standard says: where others look, with the text chunks they check, readable
    // by the user only; and found again.
    void storedForEveryProgram()
    {
        QTemporaryDir dir;
        const QString photo = copyPhoto(dir, "a photo.jpg");
        const mv::FreedesktopThumbnails cache(dir.filePath("cache/thumbnails"));
        // A photo of 1800 x 1200 fits 128 as 128 x 85.33, rounded to 85, and fits 256 as 256 x
        // 170.67, rounded to 171, which are the sizes checked below.
        QVERIFY(cache.store(photo, QSize(1800, 1200), solid({300, 200}, Qt::red)));
        const QByteArray uri = glibUri(QFile::encodeName(photo));
        // Files are named after the hex MD5 of the URI, so this name only matches if fileUri
        // agrees with GLib.
        const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
        const qint64 mtime = QFileInfo(photo).lastModified().toSecsSinceEpoch();
        for (auto [folder, size] :
             {std::pair{"normal", QSize(128, 85)}, std::pair{"large", QSize(256, 171)}}) {
            const QString file = dir.filePath(
                QString("cache/thumbnails/%1/%2.png").arg(folder, QString::fromLatin1(md5)));
            const QImage thumbnail(file, "png");
            QVERIFY2(!thumbnail.isNull(), qPrintable(file));
            QCOMPARE(thumbnail.text("Thumb::URI").toUtf8(), uri);
            QCOMPARE(thumbnail.text("Thumb::MTime").toLongLong(), mtime);
            QCOMPARE(thumbnail.size(), size);
            QCOMPARE(modeOf(file), 0600);
            QCOMPARE(modeOf(QFileInfo(file).path()), 0700);
        }
        QCOMPARE(modeOf(dir.filePath("cache/thumbnails")), 0700);
        // Nothing but the thumbnails: the temporary files were renamed into place.
        QCOMPARE(QDir(dir.filePath("cache/thumbnails/normal")).entryList(QDir::Files).size(), 1);

        // A 64-pixel request is scaled from a stored thumbnail: 64 x 42.67 rounds to 64 x 43.
        const QImage found = cache.find(photo, 64);
        QCOMPARE(found.size(), QSize(64, 43));
        QCOMPARE(found.pixelColor(30, 20).red(), 255);
    }

    // A thumbnail another program made is used; one for an older version of the file, or for
    // another file, is not.
    void othersThumbnailsReadWhenFresh()
    {
        QTemporaryDir dir;
        const QString photo = copyPhoto(dir, "photo.jpg");
        const mv::FreedesktopThumbnails cache(dir.filePath("thumbnails"));
        QDir().mkpath(dir.filePath("thumbnails/normal"));
        const auto write = [&](const QByteArray& uri, qint64 mtime) {
            QImage thumb = solid({128, 85}, Qt::green);
            thumb.setText("Thumb::URI", QString::fromUtf8(uri));
            thumb.setText("Thumb::MTime", QString::number(mtime));
            // thumbnailPath for 128 is the normal folder, so every write replaces the same file.
            QVERIFY(thumb.save(cache.thumbnailPath(photo, 128), "PNG"));
        };
        const QByteArray uri = glibUri(QFile::encodeName(photo));
        const qint64 mtime = QFileInfo(photo).lastModified().toSecsSinceEpoch();
        write(uri, mtime);
        QCOMPARE(cache.find(photo, 64).pixelColor(10, 10), QColor(Qt::green));
        // A request equal to the stored size comes back at 128 x 85, not scaled.
        QCOMPARE(cache.find(photo, 128).size(), QSize(128, 85));
        // Nothing large enough for 200 pixels.
        QVERIFY(cache.find(photo, 200).isNull());

        // The stored time no longer matches the photo's, so the thumbnail counts as stale.
        write(uri, mtime - 60);
        QVERIFY(cache.find(photo, 64).isNull());
        write("file:///somewhere/else.jpg", mtime);
        QVERIFY(cache.find(photo, 64).isNull());

        // The photo changed after the thumbnail was made.
        write(uri, mtime);
        // Moves both access and modification time 5 seconds on, so the photo is now newer than its
        // stored Thumb::MTime.
        utimbuf times{mtime + 5, mtime + 5};
        QCOMPARE(utime(QFile::encodeName(photo).constData(), &times), 0);
        QVERIFY(cache.find(photo, 64).isNull());
    }

    void smallPhotoKeepsItsSize()
    {
        QTemporaryDir dir;
        const QString photo = copyPhoto(dir, "small.jpg");
        const mv::FreedesktopThumbnails cache(dir.filePath("thumbnails"));
        // 100 x 60 already fits both 128 and 256, so it is stored unchanged in both folders rather
        // than enlarged.
        QVERIFY(cache.store(photo, QSize(100, 60), solid({100, 60}, Qt::blue)));
        QCOMPARE(QImage(cache.thumbnailPath(photo, 128)).size(), QSize(100, 60));
        QCOMPARE(QImage(cache.thumbnailPath(photo, 256)).size(), QSize(100, 60));
        QCOMPARE(cache.find(photo, 128).size(), QSize(100, 60));
    }

    // Thumbnails of thumbnails would fill the cache with itself.
    void nothingStoredForFilesInTheCache()
    {
        QTemporaryDir dir;
        const mv::FreedesktopThumbnails cache(dir.filePath("thumbnails"));
        QDir().mkpath(dir.filePath("thumbnails/normal"));
        const QString inside = dir.filePath("thumbnails/normal/x.png");
        QVERIFY(solid({200, 200}, Qt::red).save(inside));
        // The path lies inside the cache root, so store refuses it, and the folder still holds
        // only x.png.
        QVERIFY(!cache.store(inside, {}, solid({200, 200}, Qt::red)));
        QCOMPARE(QDir(dir.filePath("thumbnails/normal")).entryList(QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFreedesktopThumbnails)
#include "tst_FreedesktopThumbnails.moc"
