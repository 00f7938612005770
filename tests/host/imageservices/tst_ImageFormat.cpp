/*
 * Checks that image formats are recognised by their leading bytes rather than by file names. The
 * signature table goes straight to mv::detectImageFormat. The file rows and the pictures encoded
 * by Qt go through mv::detectImageFileFormat. The folder tests check that mv::listImageFiles picks
 * files by content and sorts them. Each data function builds a table, and the matching test
 * function runs once per row, fetching the columns by the names given to addColumn.
 */
#include "host/imageservices/ImageFolder.h"
#include "host/imageservices/ImageFormat.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using mv::ImageFormat;

namespace {

// Samples holds real photos from the shared test paths, while Fixtures holds hand-made files,
// including ones whose names do not match their content.
const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

// QVERIFY returns only from this helper, so a failed open is recorded as a failure while the
// calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestImageFormat : public QObject
{
    Q_OBJECT
  private slots:
    void signatures_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<ImageFormat>("format");
        // The header is "BM", then twelve zero bytes, then the value 40 as a little-endian 32-bit
        // word at offset 14, the size a BMP info header gives there. The "text starting with BM"
        // row shows that the two letters alone are not enough.
        const QByteArray bmpInfoHeader =
            QByteArray("BM") + QByteArray(12, '\0') + QByteArray("\x28\0\0\0", 4);
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE1", 4) << ImageFormat::Jpeg;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n\0\0", 10) << ImageFormat::Png;
        QTest::newRow("gif87a") << QByteArray("GIF87a") << ImageFormat::Gif;
        QTest::newRow("gif89a") << QByteArray("GIF89a") << ImageFormat::Gif;
        QTest::newRow("bmp with info header") << bmpInfoHeader << ImageFormat::Bmp;
        QTest::newRow("text starting with BM")
            << QByteArray("BMW drivers are welcome") << ImageFormat::Unknown;
        QTest::newRow("tiff little endian") << QByteArray("II*\0", 4) << ImageFormat::Tiff;
        QTest::newRow("tiff big endian") << QByteArray("MM\0*", 4) << ImageFormat::Tiff;
        // A RIFF container counts as WebP only when the form type at offset 8 says so; the WAVE
        // row has the same first eight bytes and must stay Unknown.
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << ImageFormat::WebP;
        QTest::newRow("riff wave is no image")
            << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << ImageFormat::Unknown;
        // Two bytes of a JPEG signature are not enough to decide, while the four-byte jpeg row is.
        QTest::newRow("jpeg cut after two bytes")
            << QByteArray("\xFF\xD8", 2) << ImageFormat::Unknown;
        QTest::newRow("empty") << QByteArray() << ImageFormat::Unknown;
        QTest::newRow("pdf") << QByteArray("%PDF-1.7") << ImageFormat::Unknown;
    }
    void signatures()
    {
        QFETCH(QByteArray, head);
        QFETCH(ImageFormat, format);
        QCOMPARE(mv::detectImageFormat(head), format);
    }

    // Real files written by real encoders, whatever their names say.
    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ImageFormat>("format");
        QTest::newRow("sample jpeg") << Samples + "/alpine-lake.jpg" << ImageFormat::Jpeg;
        QTest::newRow("sample png") << Samples + "/harbour-boats.png" << ImageFormat::Png;
        QTest::newRow("sample gif") << Samples + "/balloons.gif" << ImageFormat::Gif;
        QTest::newRow("text named .jpg")
            << Fixtures + "/text-named-like-a-photo.jpg" << ImageFormat::Unknown;
        QTest::newRow("empty file") << Fixtures + "/empty-file.jpg" << ImageFormat::Unknown;
        QTest::newRow("missing file") << Fixtures + "/no-such-file.jpg" << ImageFormat::Unknown;
        // A directory path, like a missing or empty file, must give Unknown rather than an error.
        QTest::newRow("folder") << Fixtures << ImageFormat::Unknown;
    }
    void files()
    {
        QFETCH(QString, path);
        QFETCH(ImageFormat, format);
        QCOMPARE(mv::detectImageFileFormat(path), format);
    }

    void encodedByQt_data()
    {
        QTest::addColumn<QByteArray>("writer");
        QTest::addColumn<ImageFormat>("format");
        QTest::newRow("bmp") << QByteArray("BMP") << ImageFormat::Bmp;
        QTest::newRow("tiff") << QByteArray("TIFF") << ImageFormat::Tiff;
        QTest::newRow("webp") << QByteArray("WEBP") << ImageFormat::WebP;
    }
    void encodedByQt()
    {
        QFETCH(QByteArray, writer);
        QFETCH(ImageFormat, format);
        QTemporaryDir dir;
        // The .dat suffix leaves the content as the only clue. Saving as TIFF or WebP needs the
        // matching Qt image plugin; without it save fails and so does the row.
        const QString path = dir.filePath("picture.dat");
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, writer.constData()));
        QCOMPARE(mv::detectImageFileFormat(path), format);
    }

    void folderListsImagesByContentInNaturalOrder()
    {
        QTemporaryDir dir;
        // Nine bytes: a JPEG signature followed by filler, which is enough for detection by
        // content.
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 rest", 9);
        writeFile(dir.filePath("IMG10.jpg"), jpeg);
        writeFile(dir.filePath("img2.jpg"), jpeg);
        writeFile(dir.filePath("Img1.JPG"), jpeg);
        // GIF content under a .txt name must be listed, while notes.jpg, which holds only text,
        // must not be.
        writeFile(dir.filePath("renamed-photo.txt"), QByteArray("GIF89a..."));
        writeFile(dir.filePath("notes.jpg"), QByteArray("just text"));
        // The hidden file and the sub.jpg directory both carry a JPEG name, yet both must be left
        // out.
        writeFile(dir.filePath(".hidden.jpg"), jpeg);
        QVERIFY(QDir(dir.path()).mkdir("sub.jpg"));

        // The order is natural and ignores case: Img1, img2 and IMG10 sort by their numbers rather
        // than as text, where 10 would come before 2. renamed-photo.txt comes last because r
        // follows i. The entries are full paths.
        const QStringList expected = {dir.filePath("Img1.JPG"), dir.filePath("img2.jpg"),
                                      dir.filePath("IMG10.jpg"), dir.filePath("renamed-photo.txt")};
        QCOMPARE(mv::listImageFiles(dir.path()), expected);
    }

    void folderWithoutPhotosOrMissing()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("readme.txt"), "hello");
        QVERIFY(mv::listImageFiles(dir.path()).isEmpty());
        // A missing folder gives an empty list, the same as a folder without photos.
        QVERIFY(mv::listImageFiles(dir.filePath("missing")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImageFormat)
#include "tst_ImageFormat.moc"
