/*
 * Checks the size and orientation helpers on in-memory values only. mv::applyExifOrientation runs
 * on a tiny picture whose four coloured corners show where each stored corner ends up, and
 * mv::orientationSwapsSides must agree with the shape of the result. mv::fitSize is compared
 * against scaled sizes worked out by hand.
 */
#include "host/imageservices/ExifOrientation.h"
#include "host/imageservices/FitSize.h"

#include <QImage>
#include <QTest>

namespace {

// A 4 x 2 picture with its four corners coloured; the rest is grey.
QImage corners()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(3, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(3, 1, Qt::yellow);
    return image;
}

// Names the corners in the order top left, top right, bottom left, bottom right. A colour that is
// none of the four falls back to its hex name, so a failure shows what was found.
QString cornerColours(const QImage& image)
{
    const auto name = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        if (c == QColor(Qt::red))
            return QStringLiteral("red");
        if (c == QColor(Qt::green))
            return QStringLiteral("green");
        if (c == QColor(Qt::blue))
            return QStringLiteral("blue");
        if (c == QColor(Qt::yellow))
            return QStringLiteral("yellow");
        return c.name();
    };
    // r and b are the last column and the last row, so the same lambda serves both the 4 x 2
    // picture and the turned 2 x 4 one.
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    return QStringList{name(0, 0), name(r, 0), name(0, b), name(r, b)}.join(u' ');
}

} // namespace

class TestImageGeometry : public QObject
{
    Q_OBJECT
  private slots:
    // Expected corners (top left, top right, bottom left, bottom right) after turning the
    // stored picture upright, as the EXIF standard defines each value.
    void orientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("corners");
        QTest::newRow("1 as stored") << 1 << QSize(4, 2) << "red green blue yellow";
        QTest::newRow("2 mirrored") << 2 << QSize(4, 2) << "green red yellow blue";
        QTest::newRow("3 turned 180") << 3 << QSize(4, 2) << "yellow blue green red";
        QTest::newRow("4 flipped") << 4 << QSize(4, 2) << "blue yellow red green";
        QTest::newRow("5 transposed") << 5 << QSize(2, 4) << "red blue green yellow";
        // Turning clockwise moves the stored bottom left (blue) to the top left and the stored top
        // left (red) to the top right, giving "blue red yellow green" in a 2 x 4 picture.
        QTest::newRow("6 turned clockwise") << 6 << QSize(2, 4) << "blue red yellow green";
        QTest::newRow("7 transversed") << 7 << QSize(2, 4) << "yellow green blue red";
        QTest::newRow("8 turned anticlockwise") << 8 << QSize(2, 4) << "green yellow red blue";
        // Values outside 1 to 8 must leave the picture exactly as stored.
        QTest::newRow("0 invalid") << 0 << QSize(4, 2) << "red green blue yellow";
        QTest::newRow("9 invalid") << 9 << QSize(4, 2) << "red green blue yellow";
    }
    void orientation()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QFETCH(QString, corners);
        const QImage upright = mv::applyExifOrientation(::corners(), orientation);
        QCOMPARE(upright.size(), size);
        QCOMPARE(cornerColours(upright), corners);
        // The sides swap exactly for orientations 5 to 8, the rows whose upright picture is taller
        // than wide.
        QCOMPARE(mv::orientationSwapsSides(orientation), size.width() < size.height());
    }

    void fit_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("fitted");
        // The scale is the smaller of 640/1800 and 480/1200, about 0.356, so the height of 1200
        // becomes 426.7, rounded to 427.
        QTest::newRow("landscape into 640x480")
            << QSize(1800, 1200) << QSize(640, 480) << QSize(640, 427);
        QTest::newRow("portrait into 640x480")
            << QSize(1200, 1800) << QSize(640, 480) << QSize(320, 480);
        QTest::newRow("square into 64x64") << QSize(500, 500) << QSize(64, 64) << QSize(64, 64);
        QTest::newRow("already fits: never upscaled")
            << QSize(300, 200) << QSize(640, 480) << QSize(300, 200);
        QTest::newRow("exactly the box") << QSize(640, 480) << QSize(640, 480) << QSize(640, 480);
        // 640/700 scales the height of 100 to 91.4, which rounds to 91.
        QTest::newRow("one side too long") << QSize(700, 100) << QSize(640, 480) << QSize(640, 91);
        // 100/10000 scales the height of 2 to 0.02, which would round to 0; at least one pixel
        // must remain.
        QTest::newRow("thin strip keeps a pixel")
            << QSize(10000, 2) << QSize(100, 100) << QSize(100, 1);
        // An empty QSize box means no limit at all.
        QTest::newRow("no box keeps the size") << QSize(300, 200) << QSize() << QSize(300, 200);
    }
    void fit()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, box);
        QFETCH(QSize, fitted);
        QCOMPARE(mv::fitSize(image, box), fitted);
    }
};

// No application object is needed, since everything here works on QImage and QSize values in
// memory.
QTEST_APPLESS_MAIN(TestImageGeometry)
#include "tst_ImageGeometry.moc"
