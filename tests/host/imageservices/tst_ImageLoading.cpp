/*
 * Checks the loading paths end to end on real sample photos and fixtures. mv::loadImage turns
 * pictures upright by their EXIF orientation and can fit them into a box. mv::decodeJpeg decodes
 * at a reduced DCT scale, and mv::makeThumbnail chooses between the embedded EXIF thumbnail and a
 * decoded picture. Damaged, missing or oversized input must come back as an error in mv::Result.
 * The expected sizes and colours are what any change to these functions has to keep.
 */
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegDecoder.h"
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

// JPEG is lossy: a colour is "red" when it is clearly more red than anything else.
QString dominant(const QColor& c)
{
    if (c.red() > 180 && c.green() > 180 && c.blue() < 90)
        return QStringLiteral("yellow");
    if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
        return QStringLiteral("red");
    if (c.green() > 180 && c.red() < 90 && c.blue() < 90)
        return QStringLiteral("green");
    if (c.blue() > 180 && c.red() < 90 && c.green() < 90)
        return QStringLiteral("blue");
    return c.name();
}

} // namespace

class TestImageLoading : public QObject
{
    Q_OBJECT
  private slots:
    void samplesUpright_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpeg") << "alpine-lake.jpg" << QSize(1800, 1200);
        QTest::newRow("jpeg stored sideways, orientation 6")
            << "lighthouse-portrait.jpg" << QSize(1200, 1800);
        QTest::newRow("png") << "harbour-boats.png" << QSize(1200, 800);
        QTest::newRow("gif") << "balloons.gif" << QSize(800, 600);
    }
    void samplesUpright()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const mv::Result<QImage> loaded = mv::loadImage(Samples + "/" + name);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(loaded.value().size(), size);
    }

    // Stored 80x40: red, green over blue, yellow; orientation 8 turns it anticlockwise.
    void orientationAppliedToPixels()
    {
        const mv::Result<QImage> loaded = mv::loadImage(Fixtures + "/quadrants-orientation-8.jpg");
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        const QImage& image = loaded.value();
        // The stored 80 x 40 becomes 40 x 80.
        QCOMPARE(image.size(), QSize(40, 80));
        // Turning anticlockwise moves the stored top right (green) to the top left and the stored
        // top left (red) to the bottom left. The sample points sit at the quadrant centres, away
        // from the blurred borders.
        QCOMPARE(dominant(image.pixelColor(10, 10)), QString("green"));
        QCOMPARE(dominant(image.pixelColor(30, 10)), QString("yellow"));
        QCOMPARE(dominant(image.pixelColor(10, 70)), QString("red"));
        QCOMPARE(dominant(image.pixelColor(30, 70)), QString("blue"));
    }

    void cmykJpegInRgb()
    {
        const mv::Result<QImage> loaded = mv::loadImage(Fixtures + "/red-cmyk.jpg");
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(loaded.value().size(), QSize(48, 32));
        // The centre pixel checks that the CMYK data comes out red after conversion.
        QCOMPARE(dominant(loaded.value().pixelColor(24, 16)), QString("red"));
    }

    // DCT scaling decodes at 1/8 to 8/8 of the size, keeping half as much again as the box
    // needs for the filter that follows.
    void scaledDecodingStaysLargeEnough_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("atLeast");
        QTest::addColumn<QSize>("atMost");
        // The photo is 1800 x 1200. Fitted into 64 it is 64 x 43, and half as much again is 96 x
        // 64, which one eighth (225 x 150) covers.
        QTest::newRow("64 box: an eighth") << QSize(64, 64) << QSize(96, 64) << QSize(225, 150);
        // The fitted 640 x 427, times 1.5, asks for 960 x 640. Four eighths give only 900 x 600,
        // so five eighths (1125 x 750) is the smallest scale that covers it.
        QTest::newRow("640x480 box: five eighths")
            << QSize(640, 480) << QSize(960, 640) << QSize(1125, 750);
        // A box larger than the photo decodes it whole and never enlarges it.
        QTest::newRow("larger than the photo: whole")
            << QSize(4000, 4000) << QSize(1800, 1200) << QSize(1800, 1200);
    }
    void scaledDecodingStaysLargeEnough()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, atLeast);
        QFETCH(QSize, atMost);
        const mv::Result<QImage> decoded =
            mv::decodeJpeg(readFile(Samples + "/alpine-lake.jpg"), box);
        QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
        const QSize size = decoded.value().size();
        QVERIFY2(size.width() >= atLeast.width() && size.height() >= atLeast.height(),
                 qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
        QVERIFY(size.width() <= atMost.width() && size.height() <= atMost.height());
    }

    void loadFitsTheBox()
    {
        const mv::Result<QImage> loaded =
            mv::loadImage(Samples + "/lighthouse-portrait.jpg", QSize(640, 480));
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        // Fitting happens after the picture is turned upright: 1200 x 1800 into 640 x 480 scales
        // by 480/1800, giving 320 x 480.
        QCOMPARE(loaded.value().size(), QSize(320, 480));
    }

    void thumbnails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("expected");
        // The size is the longest side: 1800 x 1200 scaled to 64 wide gives a height of 42.7,
        // rounded to 43.
        QTest::newRow("landscape with exif thumbnail")
            << Samples + "/alpine-lake.jpg" << 64 << QSize(64, 43);
        QTest::newRow("landscape without exif thumbnail")
            << Samples + "/forest-path.jpg" << 64 << QSize(64, 43);
        QTest::newRow("portrait by orientation")
            << Samples + "/lighthouse-portrait.jpg" << 64 << QSize(43, 64);
        // 1200 x 1800 with 200 as the longest side gives a width of 133.3, so 133 x 200, larger
        // than the embedded thumbnail.
        QTest::newRow("portrait larger than its exif thumbnail")
            << Samples + "/lighthouse-portrait.jpg" << 200 << QSize(133, 200);
        QTest::newRow("png") << Samples + "/harbour-boats.png" << 64 << QSize(64, 43);
        QTest::newRow("gif") << Samples + "/balloons.gif" << 64 << QSize(64, 48);
        // The 48 x 32 fixture is smaller than 64 and keeps its size.
        QTest::newRow("small picture not enlarged")
            << Fixtures + "/red-cmyk.jpg" << 64 << QSize(48, 32);
    }
    void thumbnails()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        QFETCH(QSize, expected);
        const mv::Result<QImage> thumb = mv::makeThumbnail(path, size);
        QVERIFY2(thumb.ok(), qPrintable(thumb.error()));
        QCOMPARE(thumb.value().size(), expected);
    }

    // The fixture's photo is blue and its embedded thumbnail red: the colour shows the source.
    void embeddedThumbnailUsedOnlyWhenFit_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("colour");
        QTest::newRow("large enough: embedded")
            << "blue-photo-red-exif-thumbnail.jpg" << 64 << "red";
        // At 200 the embedded thumbnail is too small, so the photo itself is decoded.
        QTest::newRow("too small: decoded") << "blue-photo-red-exif-thumbnail.jpg" << 200 << "blue";
        // An embedded thumbnail with bars around the picture is passed over even when it is large
        // enough.
        QTest::newRow("letterboxed: decoded")
            << "blue-photo-letterboxed-exif-thumbnail.jpg" << 64 << "blue";
    }
    void embeddedThumbnailUsedOnlyWhenFit()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(QString, colour);
        const mv::Result<QImage> thumb = mv::makeThumbnail(Fixtures + "/" + file, size);
        QVERIFY2(thumb.ok(), qPrintable(thumb.error()));
        const QImage& image = thumb.value();
        // Whatever the source, the longest side must equal the requested size.
        QCOMPARE(std::max(image.width(), image.height()), size);
        QCOMPARE(dominant(image.pixelColor(image.width() / 2, image.height() / 2)), colour);
    }

    void truncatedJpegDecodesWhatIsThere()
    {
        const mv::Result<QImage> loaded = mv::loadImage(Fixtures + "/truncated-in-image-data.jpg");
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        // A file cut inside its image data still loads at its full declared size.
        QCOMPARE(loaded.value().size(), QSize(200, 150));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("rubbish after a jpeg signature")
            << Fixtures + "/jpeg-signature-then-rubbish.jpg"
            << "is damaged";
        QTest::newRow("text named .jpg") << Fixtures + "/text-named-like-a-photo.jpg"
                                         << "is not an image file";
        QTest::newRow("empty file") << Fixtures + "/empty-file.jpg"
                                    << "is not an image file";
        QTest::newRow("missing file") << Fixtures + "/no-such-photo.jpg"
                                      << "Cannot read";
        // A directory cannot be read, just as a missing file cannot.
        QTest::newRow("folder") << Fixtures << "Cannot read";
    }
    void badInput()
    {
        QFETCH(QString, path);
        QFETCH(QString, errorPart);
        const mv::Result<QImage> loaded = mv::loadImage(path, QSize(64, 64));
        QVERIFY(!loaded.ok());
        QVERIFY2(loaded.error().contains(errorPart), qPrintable(loaded.error()));
        // Every load error must contain the path it was given.
        QVERIFY2(loaded.error().contains(path), qPrintable(loaded.error()));
        const mv::Result<QImage> thumb = mv::makeThumbnail(path, 64);
        QVERIFY(!thumb.ok());
        // Thumbnail errors only have to be non-empty; their wording is not checked.
        QVERIFY(!thumb.error().isEmpty());
    }

    void damagedPng()
    {
        QByteArray png = readFile(Samples + "/harbour-boats.png");
        // 64 bytes keep the PNG signature and header but none of the image data.
        png.truncate(64);
        const mv::Result<QImage> loaded = mv::loadImageData(png, "cut.png");
        QVERIFY(!loaded.ok());
        // The message starts with the name passed to loadImageData, not with a path.
        QVERIFY2(loaded.error().startsWith("cut.png is damaged"), qPrintable(loaded.error()));
    }

    // A header claiming 65488 x 65488 pixels (16 GB decoded) must be refused, not allocated.
    void hugeDeclaredSizeRefused()
    {
        QByteArray jpeg = readFile(Fixtures + "/red-cmyk.jpg");
        // The first FF C0 pair is taken as the baseline frame header. After the marker come two
        // length bytes and one precision byte, so the height sits at offset 5 and the width at
        // offset 7, each two bytes big-endian.
        const qsizetype sof = jpeg.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        for (int i : {5, 7}) {
            // FF D0 read big-endian is 65488, and it is written for both sides.
            jpeg[sof + i] = char(0xFF);
            jpeg[sof + i + 1] = char(0xD0);
        }
        QCOMPARE(mv::readJpegSize(jpeg), QSize(65488, 65488));
        const mv::Result<QImage> decoded = mv::decodeJpeg(jpeg);
        QVERIFY(!decoded.ok());
        QVERIFY2(decoded.error().contains("too large"), qPrintable(decoded.error()));
    }

    void thumbnailSizeMustBePositive()
    {
        // A size of 0 gives an error rather than an empty picture.
        QVERIFY(!mv::makeThumbnail(Samples + "/alpine-lake.jpg", 0).ok());
    }
};

QTEST_GUILESS_MAIN(TestImageLoading)
#include "tst_ImageLoading.moc"
