// How the JPEG writer of scaled copies quantizes: the luma table it names for a quality, libjpeg's
// chroma table, and copies that decode at least as close to the picture as libjpeg's own.
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/JpegErrorManager.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// N. Robidoux's luma table, in natural order, as ImageMagick and mozjpeg give it.
constexpr int kRobidoux[64] = {16,  16,  16,  18,  25,  37,  56,  85,  16,  17,  20,  27, 34,
                               40,  53,  75,  16,  20,  24,  31,  43,  62,  91,  135, 18, 27,
                               31,  40,  53,  74,  106, 156, 25,  34,  43,  53,  69,  94, 131,
                               189, 37,  40,  62,  74,  94,  124, 169, 238, 56,  53,  91, 106,
                               131, 169, 226, 311, 85,  75,  135, 156, 189, 238, 311, 418};
// The IJG chroma table (JPEG's Annex K), in natural order.
constexpr int kAnnexChroma[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// libjpeg's scaling of a quality, in percent.
int scaling(int quality)
{
    return quality < 50 ? 5000 / quality : 200 - 2 * quality;
}

int scaled(int base, int percent)
{
    return std::clamp((base * percent + 50) / 100, 1, 255);
}

struct Reader
{
    jpeg_decompress_struct info{};
    mv::JpegErrorManager errors;
    bool created = false;
    ~Reader()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// The quantization tables the file names for luma and chroma, in natural order.
bool readTables(Reader* r, const QByteArray* jpeg, QList<int>* luma, QList<int>* chroma)
{
    if (setjmp(r->errors.jump))
        return false;
    r->info.err = r->errors.install();
    jpeg_create_decompress(&r->info);
    r->created = true;
    jpeg_mem_src(&r->info, reinterpret_cast<const unsigned char*>(jpeg->constData()),
                 static_cast<unsigned long>(jpeg->size()));
    jpeg_read_header(&r->info, TRUE);
    if (r->info.num_components != 3)
        return false;
    const JQUANT_TBL* y = r->info.quant_tbl_ptrs[r->info.comp_info[0].quant_tbl_no];
    const JQUANT_TBL* c = r->info.quant_tbl_ptrs[r->info.comp_info[1].quant_tbl_no];
    if (!y || !c)
        return false;
    for (int k = 0; k < 64; ++k) {
        luma->append(y->quantval[k]);
        chroma->append(c->quantval[k]);
    }
    return true;
}

// A photo-like picture: smooth gradients, a hard edge and fine lines.
QImage photoLike(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int sky = 120 + 100 * y / size.height();
            const bool hill = y > size.height() / 2 + (x % 97) / 3;
            const bool wire = (x + 2 * y) % 41 == 0;
            line[x] = wire   ? qRgb(30, 30, 30)
                      : hill ? qRgb(60 + x * 80 / size.width(), 120, 50)
                             : qRgb(sky - 60, sky - 20, sky);
        }
    }
    return picture;
}

double meanDifference(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

} // namespace

class TestJpegQuantization : public QObject
{
    Q_OBJECT

  private slots:
    // Luma: N. Robidoux's table at 0.7 x libjpeg's scaling for the quality; chroma: libjpeg's own
    // table at its own scaling, as other tools write it. Quality 100 quantizes nothing.
    void tablesForQuality_data()
    {
        QTest::addColumn<int>("quality");
        QTest::newRow("quality 50") << 50;
        QTest::newRow("quality 80, scaled copies") << 80;
        QTest::newRow("quality 85, fitting a server's limit") << 85;
        QTest::newRow("quality 100") << 100;
    }
    void tablesForQuality()
    {
        QFETCH(int, quality);
        const mv::Result<QByteArray> jpeg = mv::encodeJpeg(photoLike(QSize(320, 240)), quality);
        QVERIFY2(jpeg.ok(), qPrintable(jpeg.error()));
        auto reader = std::make_unique<Reader>();
        QList<int> luma;
        QList<int> chroma;
        QVERIFY(readTables(reader.get(), &jpeg.value(), &luma, &chroma));
        QList<int> expectedLuma;
        QList<int> expectedChroma;
        for (int k = 0; k < 64; ++k) {
            expectedLuma.append(scaled(kRobidoux[k], scaling(quality) * 7 / 10));
            expectedChroma.append(scaled(kAnnexChroma[k], scaling(quality)));
        }
        QCOMPARE(luma, expectedLuma);
        QCOMPARE(chroma, expectedChroma);
    }

    // Whatever the quality and the scans, the copy decodes at the picture's size and at least
    // as close to it as libjpeg's own tables and rounding at the same quality: the quality
    // keeps its meaning, and rounding toward zero takes small coefficients only.
    void decodesAsCloseAsLibjpeg_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("quality");
        QTest::newRow("page wide, progressive, quality 80") << QSize(1024, 683) << 80;
        QTest::newRow("small, baseline, quality 80") << QSize(200, 133) << 80;
        QTest::newRow("odd size, quality 60") << QSize(333, 211) << 60;
        QTest::newRow("quality 100") << QSize(640, 427) << 100;
    }
    void decodesAsCloseAsLibjpeg()
    {
        QFETCH(QSize, size);
        QFETCH(int, quality);
        const QImage picture = photoLike(size);
        const mv::Result<QByteArray> jpeg = mv::encodeJpeg(picture, quality);
        QVERIFY2(jpeg.ok(), qPrintable(jpeg.error()));
        const QImage decoded =
            QImage::fromData(jpeg.value(), "JPEG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(decoded.size(), size);
        // libjpeg as Qt's writer calls it: its own tables, rounding to the nearest step.
        QByteArray plain;
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        QVERIFY(writer.write(picture));
        const QImage libjpeg =
            QImage::fromData(plain, "JPEG").convertToFormat(QImage::Format_RGB32);
        const double ours = meanDifference(picture, decoded);
        const double theirs = meanDifference(picture, libjpeg);
        QVERIFY2(ours <= theirs * 1.02,
                 qPrintable(QStringLiteral("%1 against %2").arg(ours).arg(theirs)));
    }
};

QTEST_GUILESS_MAIN(TestJpegQuantization)
#include "tst_JpegQuantization.moc"
