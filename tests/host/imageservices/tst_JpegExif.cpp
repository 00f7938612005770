/*
 * Checks mv::readJpegExif, which pulls the orientation and the embedded thumbnail out of a JPEG's
 * EXIF block. It runs on real files and on blocks made by ExifBuilder. The builder lays out a TIFF
 * body with IFD0 and IFD1 in either byte order and records where the count, link and thumbnail
 * fields sit, so the damage tests can overwrite one field after building. In the damaged and
 * truncated cases the parser must fall back to orientation 1 or no thumbnail, and must stay inside
 * the bytes it was given.
 */
#include "host/imageservices/JpegExif.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QTest>

using testsupport::readFile;

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

// Builds a JPEG head with an EXIF block: IFD0 with the orientation, IFD1 pointing at a fake
// thumbnail, in either byte order. Offsets inside the TIFF body are returned for mutations.
struct ExifBuilder
{
    // The default of 6 differs from the parser's fallback of 1, so a test can tell a value that
    // was read from one that was not found.
    bool littleEndian = true;
    quint16 orientation = 6;
    // Starts with a JPEG start-of-image marker, as the realFiles test expects of an embedded
    // thumbnail.
    QByteArray thumbnail = QByteArray("\xFF\xD8\xFF\xDB thumb", 10);

    QByteArray tiff;
    // These are offsets into tiff, filled in by tiffBody; writing through them only makes sense
    // after tiffBody has run.
    int ifd0CountAt = 0;
    int ifd0NextAt = 0;
    int thumbOffsetValueAt = 0;
    int thumbLengthValueAt = 0;

    // Writes the low 16 bits of v in the chosen byte order.
    void put16(int at, quint32 v)
    {
        tiff[at] = char(littleEndian ? v : v >> 8);
        tiff[at + 1] = char(littleEndian ? v >> 8 : v);
    }
    void put32(int at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            tiff[at + i] = char(v >> (8 * (littleEndian ? i : 3 - i)));
    }
    // Writes a 12-byte IFD entry with a count of 1. A SHORT (type 3) value takes the first two
    // bytes of the 4-byte value field, and a LONG (type 4) fills all four.
    void entry(int at, quint16 tag, quint16 type, quint32 value)
    {
        put16(at, tag);
        put16(at + 2, type);
        put32(at + 4, 1);
        if (type == 3)
            put16(at + 8, value);
        else
            put32(at + 8, value);
    }

    QByteArray tiffBody()
    {
        // 56 bytes in all. An 8-byte header comes first. IFD0 follows at offset 8 with one entry
        // (2 + 12 + 4 bytes). IFD1 sits at offset 26 with two entries (2 + 24 + 4 bytes), and its
        // zero next link ends the chain. The thumbnail then starts at offset 56.
        tiff = QByteArray(8 + 2 + 12 + 4 + 2 + 24 + 4, '\0');
        tiff[0] = tiff[1] = littleEndian ? 'I' : 'M';
        put16(2, 42);
        // 42 marks the body as TIFF, and 8 points at IFD0 right after the header.
        put32(4, 8);
        ifd0CountAt = 8;
        put16(8, 1);
        entry(10, 0x0112, 3, orientation);
        ifd0NextAt = 22;
        const int ifd1 = 26;
        put32(ifd0NextAt, ifd1);
        put16(ifd1, 2);
        const int thumbAt = int(tiff.size());
        // Tags 0x0201 and 0x0202 give the thumbnail's offset and length. The offset value lands at
        // byte 36 and the length value at byte 48.
        entry(ifd1 + 2, 0x0201, 4, thumbAt);
        thumbOffsetValueAt = ifd1 + 2 + 8;
        entry(ifd1 + 14, 0x0202, 4, quint32(thumbnail.size()));
        thumbLengthValueAt = ifd1 + 14 + 8;
        // tiff keeps the appended thumbnail as well, so later changes to builder.tiff carry it
        // along.
        tiff += thumbnail;
        return tiff;
    }

    static QByteArray jpegWith(const QByteArray& tiff)
    {
        const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
        // The segment length counts its own two bytes as well as the body, and must fit in 16
        // bits.
        const int length = int(body.size()) + 2;
        QByteArray jpeg("\xFF\xD8", 2);
        jpeg += QByteArray("\xFF\xE0\x00\x04\x00\x00", 6); // an APP0 before it, as usual
        jpeg += char(0xFF);
        jpeg += char(0xE1);
        jpeg += char(length >> 8);
        jpeg += char(length & 0xFF);
        jpeg += body;
        // The file ends right after the segments, with no frame or scan.
        jpeg += QByteArray("\xFF\xD9", 2);
        return jpeg;
    }
};

} // namespace

class TestJpegExif : public QObject
{
    Q_OBJECT
  private slots:
    void byteOrders_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::newRow("intel") << true;
        QTest::newRow("motorola") << false;
    }
    void byteOrders()
    {
        QFETCH(bool, littleEndian);
        ExifBuilder builder;
        builder.littleEndian = littleEndian;
        // 8 differs from both the builder's default and the fallback, so a match can only come
        // from parsing.
        builder.orientation = 8;
        const mv::JpegExif exif = mv::readJpegExif(ExifBuilder::jpegWith(builder.tiffBody()));
        QCOMPARE(exif.orientation, 8);
        QCOMPARE(exif.thumbnail, builder.thumbnail);
    }

    void realFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("hasThumbnail");
        QTest::newRow("portrait sample") << Samples + "/lighthouse-portrait.jpg" << 6 << true;
        QTest::newRow("landscape sample") << Samples + "/alpine-lake.jpg" << 1 << true;
        QTest::newRow("sample without thumbnail") << Samples + "/forest-path.jpg" << 1 << false;
        QTest::newRow("orientation 8 fixture")
            << Fixtures + "/quadrants-orientation-8.jpg" << 8 << false;
        // Without EXIF the orientation falls back to 1 and there is no thumbnail.
        QTest::newRow("no exif at all") << Fixtures + "/red-cmyk.jpg" << 1 << false;
    }
    void realFiles()
    {
        QFETCH(QString, path);
        QFETCH(int, orientation);
        QFETCH(bool, hasThumbnail);
        const QByteArray jpeg = readFile(path);
        QVERIFY(!jpeg.isEmpty());
        const mv::JpegExif exif = mv::readJpegExif(jpeg);
        QCOMPARE(exif.orientation, orientation);
        QCOMPARE(!exif.thumbnail.isEmpty(), hasThumbnail);
        if (hasThumbnail)
            QVERIFY(exif.thumbnail.startsWith("\xFF\xD8"));
    }

    // Hostile or broken EXIF blocks: nothing is read out of bounds and the defaults stay.
    void damaged_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("hasThumbnail");
        // An out-of-range orientation falls back to 1, while the thumbnail is still read.
        QTest::newRow("orientation out of range") << "orientation 9" << 1 << true;
        // The expected outcome is that the orientation is still read but no thumbnail is found.
        QTest::newRow("entry count past the end") << "count 0xFFFF" << 6 << false;
        QTest::newRow("next IFD far away") << "next 0x7FFFFFF0" << 6 << false;
        // A link back to IFD0 must not loop forever, and it yields no thumbnail.
        QTest::newRow("next IFD is IFD0 again") << "next 8" << 6 << false;
        QTest::newRow("thumbnail offset past the end") << "thumb offset 0xFFFFFFF0" << 6 << false;
        QTest::newRow("thumbnail length past the end") << "thumb length 0x7FFFFFFF" << 6 << false;
        // Thumbnail bytes that do not start like a JPEG are dropped.
        QTest::newRow("thumbnail not a jpeg") << "thumb garbage" << 6 << false;
        // Without a valid byte order mark nothing is read at all.
        QTest::newRow("bad byte order mark") << "order" << 1 << false;
    }
    void damaged()
    {
        QFETCH(QString, damage);
        QFETCH(int, orientation);
        QFETCH(bool, hasThumbnail);
        ExifBuilder builder;
        if (damage == "orientation 9")
            builder.orientation = 9;
        if (damage == "thumb garbage")
            builder.thumbnail = "not a picture";
        QByteArray tiff = builder.tiffBody();
        if (damage == "count 0xFFFF")
            builder.put16(builder.ifd0CountAt, 0xFFFF);
        else if (damage == "next 0x7FFFFFF0")
            builder.put32(builder.ifd0NextAt, 0x7FFFFFF0);
        else if (damage == "next 8")
            builder.put32(builder.ifd0NextAt, 8);
        else if (damage == "thumb offset 0xFFFFFFF0")
            builder.put32(builder.thumbOffsetValueAt, 0xFFFFFFF0);
        else if (damage == "thumb length 0x7FFFFFFF")
            builder.put32(builder.thumbLengthValueAt, 0x7FFFFFFF);
        else if (damage == "order")
            builder.tiff[0] = builder.tiff[1] = 'X';
        // tiffBody returned a copy, so the changed builder.tiff has to be taken again before the
        // file is built.
        tiff = builder.tiff;
        const mv::JpegExif exif = mv::readJpegExif(ExifBuilder::jpegWith(tiff));
        QCOMPARE(exif.orientation, orientation);
        QCOMPARE(!exif.thumbnail.isEmpty(), hasThumbnail);
    }

    // Every prefix of a real file: a cut anywhere must not read past the end.
    void everyTruncation()
    {
        ExifBuilder builder;
        const QByteArray jpeg = ExifBuilder::jpegWith(builder.tiffBody());
        // Every length from 0 up to one byte short of the whole file is tried.
        for (qsizetype length = 0; length < jpeg.size(); ++length) {
            const mv::JpegExif exif = mv::readJpegExif(QByteArrayView(jpeg).first(length));
            QVERIFY(exif.orientation >= 1 && exif.orientation <= 8);
        }
        // The whole, untouched file reads back the builder's orientation of 6.
        QCOMPARE(mv::readJpegExif(jpeg).orientation, 6);
    }

    void segmentLengthPastTheEnd()
    {
        // The APP1 length of 0xFFF0 claims far more than the 16 bytes present, so the orientation
        // must stay 1.
        QByteArray jpeg("\xFF\xD8\xFF\xE1\xFF\xF0"
                        "Exif\0\0II*\0",
                        16);
        QCOMPARE(mv::readJpegExif(jpeg).orientation, 1);
    }
};

// Runs without an application object, since the parsing works on byte arrays only.
QTEST_APPLESS_MAIN(TestJpegExif)
#include "tst_JpegExif.moc"
