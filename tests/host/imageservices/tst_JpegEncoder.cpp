#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/ScaledJpegCopy.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = testsupport::samplePhotos();

struct Segment
{
    int marker = 0;
    QByteArray payload;
};

// The segments of a JPEG file up to its first scan, as they are written; empty when the file
// does not walk like one.
QList<Segment> segmentsOf(const QByteArray& jpeg)
{
    QList<Segment> segments;
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (uchar(jpeg[at]) != 0xFF)
            return {};
        const int marker = uchar(jpeg[at + 1]);
        const int length = uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size())
            return {};
        segments.append({marker, jpeg.mid(at + 4, length - 2)});
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

// The frame marker: 0xC0 baseline, 0xC2 progressive; 0 when there is none.
int frameMarker(const QList<Segment>& segments)
{
    for (const Segment& segment : segments)
        if (segment.marker >= 0xC0 && segment.marker <= 0xCF && segment.marker != 0xC4 &&
            segment.marker != 0xC8 && segment.marker != 0xCC)
            return segment.marker;
    return 0;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestJpegEncoder : public QObject
{
    Q_OBJECT
  private slots:
    // Scaled copies as the resize dialog, paste, mailvane-send --size and the host's service
    // write them: progressive from the size where it makes the file smaller, baseline below,
    // and the camera's EXIF block kept either way.
    void scaledCopyScans_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frame");
        QTest::newRow("a page wide: progressive") << QSize(1024, 768) << QSize(1024, 683) << 0xC2;
        QTest::newRow("just above the threshold: progressive")
            << QSize(320, 240) << QSize(320, 213) << 0xC2;
        QTest::newRow("just below the threshold: baseline")
            << QSize(256, 256) << QSize(256, 171) << 0xC0;
        QTest::newRow("an icon: baseline") << QSize(64, 64) << QSize(64, 43) << 0xC0;
    }
    void scaledCopyScans()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, size);
        QFETCH(int, frame);
        QTemporaryDir dir;
        const QString destination = dir.filePath("copy.jpg");
        const QString error =
            mv::writeScaledJpeg(Samples + "/alpine-lake.jpg", destination, box, 80).error();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<Segment> segments = segmentsOf(readAll(destination));
        QCOMPARE(frameMarker(segments), frame);
        bool exifKept = false;
        for (const Segment& segment : segments)
            exifKept |= segment.marker == 0xE1 && segment.payload.startsWith("Exif\0\0") &&
                        segment.payload.contains("Northlight Optics");
        QVERIFY(exifKept);
        const mv::Result<QImage> copy = mv::loadImage(destination);
        QVERIFY2(copy.ok(), qPrintable(copy.error()));
        QCOMPARE(copy.value().size(), size);
    }

    // The threshold itself, on a picture of exactly that many pixels and one row fewer; both
    // decode to what was written, within JPEG's loss.
    void progressiveFromThreshold_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frame");
        QTest::newRow("256 x 256: progressive") << QSize(256, 256) << 0xC2;
        QTest::newRow("256 x 255: baseline") << QSize(256, 255) << 0xC0;
    }
    void progressiveFromThreshold()
    {
        QFETCH(QSize, size);
        QFETCH(int, frame);
        QCOMPARE(qint64(256) * 256, mv::kJpegProgressiveFromPixels);
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb(x, y, (x + y) / 2));
        const mv::Result<QByteArray> jpeg = mv::encodeJpeg(picture, 80);
        QVERIFY2(jpeg.ok(), qPrintable(jpeg.error()));
        QCOMPARE(frameMarker(segmentsOf(jpeg.value())), frame);
        const QImage decoded = QImage::fromData(jpeg.value(), "JPEG");
        QCOMPARE(decoded.size(), size);
        const QRgb middle = decoded.pixel(200, 100);
        QVERIFY(std::abs(qRed(middle) - 200) <= 6);
        QVERIFY(std::abs(qGreen(middle) - 100) <= 6);
        QVERIFY(std::abs(qBlue(middle) - 150) <= 6);
    }
};

QTEST_GUILESS_MAIN(TestJpegEncoder)
#include "tst_JpegEncoder.moc"
