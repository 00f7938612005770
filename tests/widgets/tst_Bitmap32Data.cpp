/*
 * Checks the Bitmap32 byte layout. An eight-byte header holds the width and then the height, each
 * as a little-endian 32-bit number. Rows of four-byte pixels follow, from the top.
 * encodeBitmap32Data stores straight alpha, even when given premultiplied input.
 * decodeBitmap32Data gives back a premultiplied image, or a null one when the data does not fit
 * its header.
 */
#include "widgets/Bitmap32Data.h"

#include <QTest>
#include <QtEndian>

namespace {

// This builds only the eight-byte header, so each test can append the pixel bytes it expects.
QByteArray header(qint32 width, qint32 height)
{
    QByteArray out(8, '\0');
    qToLittleEndian(width, out.data());
    qToLittleEndian(height, out.data() + 4);
    return out;
}

} // namespace

class TestBitmap32Data : public QObject
{
    Q_OBJECT
  private slots:
    // Two pixels of a 2 x 1 picture: opaque red, then half-transparent blue.
    void encodesKnownBytes()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255));
        image.setPixel(1, 0, qRgba(0, 0, 200, 128));
        const QByteArray expected = header(2, 1) + QByteArray::fromHex("0000ffff"
                                                                       "c8000080");
        QCOMPARE(mv::encodeBitmap32Data(image), expected);
    }

    void rowsRunFromTheTop()
    {
        QImage image(1, 2, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(1, 2, 3, 255));
        image.setPixel(0, 1, qRgba(4, 5, 6, 255));
        // qRgba(1, 2, 3, 255) is stored as 03 02 01 ff, so each pixel is written blue, green, red,
        // then alpha.
        QCOMPARE(mv::encodeBitmap32Data(image).mid(8), QByteArray::fromHex("030201ff"
                                                                           "060504ff"));
    }

    // Premultiplied input is stored with straight alpha and comes back the same.
    void roundTripKeepsStraightColours()
    {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(qRgba(10, 200, 30, 255));
        image.setPixel(1, 1, qRgba(250, 100, 50, 102));
        image.setPixel(2, 0, qRgba(0, 0, 0, 0));
        const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QByteArray data = mv::encodeBitmap32Data(premultiplied);
        // The alpha of pixel (1, 1) sits at offset 8 + (1 * 3 + 1) * 4 + 3 = 27, and it is stored
        // as 102, unchanged by premultiplying.
        QCOMPARE(quint8(data.at(8 + (1 * 3 + 1) * 4 + 3)), quint8(102));
        const QImage decoded = mv::decodeBitmap32Data(data);
        QCOMPARE(decoded.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(decoded.size(), QSize(3, 2));
        QCOMPARE(decoded, premultiplied);
    }

    void nullImageIsEmptyHeader()
    {
        QCOMPARE(mv::encodeBitmap32Data(QImage()), header(0, 0));
        QVERIFY(mv::decodeBitmap32Data(header(0, 0)).isNull());
    }

    void rejectsMalformed_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header cut short") << header(1, 1).left(6);
        // A 2 x 2 picture needs 16 pixel bytes but gets only 12; in the next row, 1 x 1 needs 4
        // but gets 8.
        QTest::newRow("pixels missing") << header(2, 2) + QByteArray(12, 'x');
        QTest::newRow("trailing bytes") << header(1, 1) + QByteArray(8, 'x');
        QTest::newRow("negative width") << header(-1, 1) + QByteArray(4, 'x');
        // Width times height times four bytes here goes far past what a 32-bit count can hold, and
        // no pixels follow.
        QTest::newRow("size overflows") << header(0x40000000, 0x40000000);
    }
    void rejectsMalformed()
    {
        QFETCH(QByteArray, data);
        QVERIFY(mv::decodeBitmap32Data(data).isNull());
    }
};

// QImage needs no application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestBitmap32Data)
#include "tst_Bitmap32Data.moc"
