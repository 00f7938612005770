/*
 * Checks the JPEG head reader: parsing a buffer in memory and reading the file from disk must
 * agree on size, EXIF orientation and embedded thumbnail. A local helper walks the segments to
 * find where the baseline frame header ends. The tests use that point to cut files and prefixes
 * exactly there. The parser must report a complete head at that point and, before it, how many
 * bytes it still needs.
 */
#include "host/imageservices/JpegDecoder.h"
#include "host/imageservices/JpegHead.h"
#include "host/imageservices/Thumbnail.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testsupport::readFile;

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

// Where the frame header segment ends, walking the segments (an embedded thumbnail has a frame
// header of its own): everything a head needs lies before it.
qsizetype endOfFrameHeader(const QByteArray& jpeg)
{
    // Starts past the two-byte start-of-image marker. Each segment is then a marker byte pair
    // followed by a big-endian length that counts its own two bytes.
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size()) {
        // Example: FF E1 12 34 at pos 2 gives a length of 0x1234 = 4660 and an end of 2 + 2 + 4660
        // = 4664. A thumbnail inside an EXIF segment is skipped whole this way, so only the main
        // image's frame header is found.
        const qsizetype end = pos + 2 + ((quint8(jpeg[pos + 2]) << 8) | quint8(jpeg[pos + 3]));
        // Only the baseline frame header marker ends the walk.
        if (quint8(jpeg[pos + 1]) == 0xC0)
            return end;
        pos = end;
    }
    // The data ran out before any baseline frame header.
    return -1;
}

// Returns the full path of the written file, ready for the readers under test.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return file.fileName();
}

} // namespace

class TestJpegHead : public QObject
{
    Q_OBJECT
  private slots:
    void samples_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("hasThumbnail");
        QTest::newRow("portrait") << Samples + "/lighthouse-portrait.jpg" << 6 << true;
        QTest::newRow("landscape") << Samples + "/alpine-lake.jpg" << 1 << true;
        QTest::newRow("without thumbnail") << Samples + "/forest-path.jpg" << 1 << false;
        // A photo without an EXIF block reports orientation 1 and no thumbnail.
        QTest::newRow("cmyk, no exif") << Fixtures + "/red-cmyk.jpg" << 1 << false;
    }
    void samples()
    {
        QFETCH(QString, path);
        QFETCH(int, orientation);
        QFETCH(bool, hasThumbnail);
        const QByteArray jpeg = readFile(path);
        const mv::JpegHead head = mv::parseJpegHead(jpeg);
        QVERIFY(head.complete);
        // The head's size must match what the full size reader finds in the same bytes.
        QCOMPARE(head.size, mv::readJpegSize(jpeg));
        QCOMPARE(head.exif.orientation, orientation);
        QCOMPARE(!head.exif.thumbnail.isEmpty(), hasThumbnail);

        // The disk path must reach the same head as the in-memory parse, thumbnail bytes included.
        const mv::Result<mv::JpegHead> read = mv::readJpegHead(path);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        const mv::JpegHead& fromDisk = read.value();
        QVERIFY(fromDisk.complete);
        QCOMPARE(fromDisk.size, head.size);
        QCOMPARE(fromDisk.exif.thumbnail, head.exif.thumbnail);
    }

    // Nothing after the frame header is needed: a photo cut right there still gives its
    // embedded thumbnail (red, where the photo is blue).
    void headAloneIsEnough()
    {
        const QByteArray jpeg = readFile(Fixtures + "/blue-photo-red-exif-thumbnail.jpg");
        QTemporaryDir dir;
        // Keeps the bytes up to and including the frame header and drops all image data after it.
        const QString cut = writeFile(dir, "cut.jpg", jpeg.left(endOfFrameHeader(jpeg)));
        const mv::Result<mv::JpegHead> read = mv::readJpegHead(cut);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        const mv::JpegHead& head = read.value();
        QVERIFY(head.complete);
        QCOMPARE(head.size, QSize(320, 240));
        const mv::Result<QImage> thumb = mv::embeddedThumbnail(cut, 64);
        QVERIFY2(thumb.ok(), qPrintable(thumb.error()));
        // The box side is 64, so 320x240 fitted into it gives 64x48. The centre pixel 32,24 must
        // be the thumbnail's red, not the photo's blue.
        QCOMPARE(thumb.value().size(), QSize(64, 48));
        QVERIFY(thumb.value().pixelColor(32, 24).red() > 200);
        QVERIFY(thumb.value().pixelColor(32, 24).blue() < 60);
    }

    // A head longer than the first read (a large profile segment before the EXIF block) is read
    // on until its frame header, but never beyond the limit given.
    void longHeadReadInSteps()
    {
        const QByteArray jpeg = readFile(Samples + "/lighthouse-portrait.jpg");
        QByteArray padding(60000, 'p');
        QByteArray segment("\xFF\xE2", 2);
        // The APP2 length is big-endian and counts its two length bytes: 60002 gives 234 then 98.
        segment += char((padding.size() + 2) >> 8);
        segment += char((padding.size() + 2) & 0xFF);
        // The segment goes right after the start-of-image marker, so the EXIF block and frame
        // header move 60004 bytes further in.
        const QByteArray padded = jpeg.left(2) + segment + padding + jpeg.mid(2);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "padded.jpg", padded);
        const mv::Result<mv::JpegHead> read = mv::readJpegHead(path);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        const mv::JpegHead& head = read.value();
        QVERIFY(head.complete);
        QCOMPARE(head.exif.orientation, 6);
        QCOMPARE(head.size, QSize(1800, 1200));
        // A 32768-byte limit ends inside the padding. The read still succeeds, but the head stays
        // incomplete.
        const mv::Result<mv::JpegHead> limited = mv::readJpegHead(path, 32 * 1024);
        QVERIFY(limited.ok() && !limited->complete);
    }

    // Every prefix: never a read past the end, complete only once the frame header is whole.
    void everyTruncation()
    {
        const QByteArray jpeg = readFile(Samples + "/alpine-lake.jpg");
        const qsizetype end = endOfFrameHeader(jpeg);
        for (qsizetype length = 0; length <= end; ++length) {
            const mv::JpegHead head = mv::parseJpegHead(QByteArrayView(jpeg).first(length));
            QCOMPARE(head.complete, length == end);
            if (!head.complete)
                QVERIFY(head.needed > length);
        }
    }

    void notAJpeg()
    {
        const mv::Result<mv::JpegHead> text =
            mv::readJpegHead(Fixtures + "/text-named-like-a-photo.jpg");
        // A text file is not an error, only a head that never completes. A missing file is an
        // error.
        QVERIFY(text.ok() && !text->complete);
        const mv::Result<mv::JpegHead> missing = mv::readJpegHead(Fixtures + "/no-such-file.jpg");
        QVERIFY(!missing.ok());
        QVERIFY(missing.error().contains("Cannot read"));
    }
};

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestJpegHead)
#include "tst_JpegHead.moc"
