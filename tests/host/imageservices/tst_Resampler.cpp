#include "host/imageservices/Resampler.h"

#include <QTest>

#include <cmath>

namespace {

// Mean and spread of one channel over a picture.
struct Spread
{
    double mean = 0;
    double deviation = 0;
};

Spread spreadOf(const QImage& image, int channel)
{
    double sum = 0;
    double squares = 0;
    const int count = image.width() * image.height();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const double v = line[x * 4 + channel];
            sum += v;
            squares += v * v;
        }
    }
    const double mean = sum / count;
    return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
}

} // namespace

class TestResampler : public QObject
{
    Q_OBJECT
  private slots:
    void sizesAndFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("resultFormat");
        QTest::newRow("rgbx kept") << int(QImage::Format_RGBX8888) << int(QImage::Format_RGBX8888);
        QTest::newRow("rgb32 kept") << int(QImage::Format_RGB32) << int(QImage::Format_RGB32);
        QTest::newRow("argb32 premultiplied")
            << int(QImage::Format_ARGB32) << int(QImage::Format_RGBA8888_Premultiplied);
        QTest::newRow("indexed opaque")
            << int(QImage::Format_Indexed8) << int(QImage::Format_RGBX8888);
    }
    void sizesAndFormats()
    {
        QFETCH(int, format);
        QFETCH(int, resultFormat);
        QImage image(301, 199, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        image = image.convertToFormat(QImage::Format(format));
        for (QSize size : {QSize(100, 66), QSize(1, 1), QSize(600, 400), QSize(301, 50)}) {
            const QImage result = mv::resampleImage(image, size);
            QCOMPARE(result.size(), size);
            QCOMPARE(int(result.format()), resultFormat);
            // A flat colour stays exactly that colour: the weights add up to one, no ringing.
            QCOMPARE(result.pixelColor(0, 0), QColor(10, 200, 30));
            QCOMPARE(result.pixelColor(size.width() - 1, size.height() / 2), QColor(10, 200, 30));
        }
        QVERIFY(mv::resampleImage(image, QSize(0, 10)).isNull());
    }

    // One-pixel stripes shrunk by three: a filter that covers every source pixel gives even grey;
    // picking pixels (or a too narrow filter) gives stripes again (aliasing).
    void finePatternBecomesEvenGrey()
    {
        QImage stripes(600, 300, QImage::Format_RGBX8888);
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
        const QImage result = mv::resampleImage(stripes, QSize(200, 100));
        const Spread red = spreadOf(result, 0);
        QVERIFY2(std::abs(red.mean - 127.5) < 2, qPrintable(QString::number(red.mean)));
        QVERIFY2(red.deviation < 3, qPrintable(QString::number(red.deviation)));
    }

    // A picture that is its own mirror image stays so: pixel centres line up at both edges (an
    // off-by-half error shifts the picture and breaks the symmetry).
    void symmetryKept()
    {
        QImage image(997, 601, QImage::Format_RGBX8888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x <= image.width() / 2; ++x) {
                const QColor c((x * 37) % 256, (y * 11 + x) % 256, (x * x) % 256);
                image.setPixelColor(x, y, c);
                image.setPixelColor(image.width() - 1 - x, image.height() - 1 - y, c);
            }
        for (QSize size : {QSize(320, 193), QSize(123, 75), QSize(1500, 900)}) {
            const QImage result = mv::resampleImage(image, size);
            for (int y = 0; y < size.height(); y += 7)
                for (int x = 0; x < size.width(); x += 5) {
                    const QColor a = result.pixelColor(x, y);
                    const QColor b = result.pixelColor(size.width() - 1 - x, size.height() - 1 - y);
                    QVERIFY2(std::abs(a.red() - b.red()) <= 1 && std::abs(a.blue() - b.blue()) <= 1,
                             qPrintable(QString("%1,%2 in %3x%4")
                                            .arg(x)
                                            .arg(y)
                                            .arg(size.width())
                                            .arg(size.height())));
                }
        }
    }

    // A sharp edge stays sharp: the step from black to white takes about as many pixels as the
    // reduction, not a long ramp.
    void edgesStaySharp()
    {
        QImage image(800, 40, QImage::Format_RGBX8888);
        image.fill(Qt::black);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 400; x < image.width(); ++x)
                image.setPixelColor(x, y, Qt::white);
        const QImage result = mv::resampleImage(image, QSize(200, 10));
        int ramp = 0;
        for (int x = 0; x < result.width(); ++x) {
            const int v = result.pixelColor(x, 5).red();
            if (v > 20 && v < 235)
                ++ramp;
        }
        QVERIFY2(ramp <= 2, qPrintable(QString::number(ramp)));
        QCOMPARE(result.pixelColor(90, 5).red(), 0);
        QCOMPARE(result.pixelColor(110, 5).red(), 255);
    }

    // Transparent parts stay transparent and no colour exceeds its alpha (premultiplied).
    void transparency()
    {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 100; y < 300; ++y)
            for (int x = 100; x < 300; ++x)
                image.setPixelColor(x, y, QColor(255, 0, 0));
        const QImage result = mv::resampleImage(image, QSize(100, 100));
        QCOMPARE(result.pixelColor(5, 5).alpha(), 0);
        QCOMPARE(result.pixelColor(50, 50), QColor(255, 0, 0));
        for (int y = 0; y < result.height(); ++y) {
            const uchar* line = result.constScanLine(y);
            for (int x = 0; x < result.width(); ++x)
                QVERIFY(line[x * 4] <= line[x * 4 + 3] && line[x * 4 + 1] <= line[x * 4 + 3]);
        }
    }
};

QTEST_GUILESS_MAIN(TestResampler)
#include "tst_Resampler.moc"
