#include "templates/TemplatePictures.h"

#include <QTest>

using namespace mv;

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(128, 128, 128);

// The box around the pixels that are neither white, black nor the outline's grey inside the
// card: where the text is.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (image.pixel(x, y) != White)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestTemplatePictures : public QObject
{
    Q_OBJECT

  private slots:
    void pixels_data()
    {
        QTest::addColumn<int>("picture"); // 0 blank placeholder, 1 "Blank" entry preview
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("expected");
        // The placeholder's card fills the picture: outline on the outermost pixels, corners
        // rounded (black, transparent when drawn).
        QTest::newRow("placeholder corner") << 0 << QPoint(0, 0) << Black;
        QTest::newRow("placeholder far corner") << 0 << QPoint(79, 59) << Black;
        QTest::newRow("placeholder top edge") << 0 << QPoint(40, 0) << Grey;
        QTest::newRow("placeholder left edge") << 0 << QPoint(0, 30) << Grey;
        QTest::newRow("placeholder right edge") << 0 << QPoint(79, 30) << Grey;
        QTest::newRow("placeholder bottom edge") << 0 << QPoint(40, 59) << Grey;
        QTest::newRow("placeholder inside") << 0 << QPoint(40, 30) << White;
        QTest::newRow("placeholder just inside") << 0 << QPoint(1, 30) << White;
        // The "Blank" entry's card spans (5, 5)-(75, 55) on black.
        QTest::newRow("blank margin") << 1 << QPoint(4, 30) << Black;
        QTest::newRow("blank left edge") << 1 << QPoint(5, 30) << Grey;
        QTest::newRow("blank right edge") << 1 << QPoint(74, 30) << Grey;
        QTest::newRow("blank right margin") << 1 << QPoint(75, 30) << Black;
        QTest::newRow("blank top edge") << 1 << QPoint(40, 5) << Grey;
        QTest::newRow("blank bottom edge") << 1 << QPoint(40, 54) << Grey;
        QTest::newRow("blank bottom margin") << 1 << QPoint(40, 55) << Black;
        QTest::newRow("blank corner") << 1 << QPoint(5, 5) << Black;
        QTest::newRow("blank inside") << 1 << QPoint(40, 30) << White;
    }

    void pixels()
    {
        QFETCH(int, picture);
        QFETCH(QPoint, at);
        QFETCH(QRgb, expected);
        const QImage image = picture == 0 ? drawBlankPlaceholder() : drawBlankEntryPreview();
        QCOMPARE(image.size(), QSize(80, 60));
        QCOMPARE(image.pixel(at), expected);
    }

    void letterPlaceholderCarriesCentredText()
    {
        const QImage letter = drawLetterPlaceholder();
        const QImage blank = drawBlankPlaceholder();
        QCOMPARE(letter.size(), QSize(80, 60));
        // Outside the text it is the blank placeholder.
        QCOMPARE(letter.pixel(0, 0), Black);
        QCOMPARE(letter.pixel(40, 0), Grey);
        const QRect ink = inkBox(letter);
        QVERIFY(!ink.isEmpty());
        QVERIFY(inkBox(blank).isEmpty());
        // Three lines of 12-pixel text, centred on (40, 30).
        QVERIFY2(ink.height() >= 24 && ink.height() <= 52,
                 qPrintable(QString::number(ink.height())));
        QVERIFY(qAbs(ink.center().x() - 40) <= 3);
        QVERIFY(qAbs(ink.center().y() - 30) <= 5);
        // The text is grey, not black: black would be punched out when drawn.
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            for (int x = ink.left(); x <= ink.right(); ++x)
                QVERIFY(qGray(letter.pixel(x, y)) >= 100);
        }
    }
};

QTEST_MAIN(TestTemplatePictures)
#include "tst_TemplatePictures.moc"
