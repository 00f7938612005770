#include "widgets/ToolPicture.h"

#include <QApplication>
#include <QIcon>
#include <QTest>

namespace {

int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    }
    return count;
}

} // namespace

class TestToolPicture : public QObject
{
    Q_OBJECT
  private slots:
    // Under the offscreen platform no desktop theme is set: pictures must still come from the
    // installed fallback theme, at the size asked for.
    void picturesFromTheme_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("size");
        QTest::newRow("colour icon") << QStringList{"mail-send"} << 32;
        QTest::newRow("symbolic icon") << QStringList{"view-list-bullet-symbolic"} << 16;
        QTest::newRow("first missing, second found")
            << QStringList{"no-such-icon-anywhere", "edit-undo"} << 16;
    }
    void picturesFromTheme()
    {
        QFETCH(QStringList, names);
        QFETCH(int, size);
        const QImage picture = mv::toolPicture(names, size);
        QCOMPARE(picture.size(), QSize(size, size));
        QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(opaquePixels(picture) > size);
        QVERIFY(!QIcon::themeName().isEmpty());
        // Found in the theme, not the generic stand-in.
        QVERIFY(picture != mv::toolPicture({"no-such-icon-anywhere"}, size));
    }

    // For a device pixel ratio of 2 the picture has twice the pixels, carries the ratio, and
    // the icon fills it (not a quarter of it in the top-left corner).
    void picturesForHighDensityScreens()
    {
        const QImage picture = mv::toolPicture({"mail-send"}, 32, 2.0);
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QRect ink;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) > 0)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(ink.width() > 48 && ink.height() > 48,
                 qPrintable(QString("%1 x %2").arg(ink.width()).arg(ink.height())));
        QVERIFY(qAbs(ink.center().x() - 32) <= 2 && qAbs(ink.center().y() - 32) <= 2);
    }

    // Symbolic icons are masks: they are drawn in the text colour, not left light grey.
    void symbolicPicturesTakeTheTextColour()
    {
        const QImage picture = mv::toolPicture({"view-list-bullet-symbolic"}, 16, 1.0);
        const QColor text = QApplication::palette().color(QPalette::ButtonText);
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) < 255)
                    continue;
                ++opaque;
                QCOMPARE(QColor(pixel).rgb(), text.rgb());
            }
        }
        QVERIFY(opaque > 8);
    }

    void unknownNamesStillGiveAPicture()
    {
        const QImage picture = mv::toolPicture({"no-such-icon-anywhere"}, 24);
        QCOMPARE(picture.size(), QSize(24, 24));
        QVERIFY(opaquePixels(picture) > 24);
    }

    void desktopThemeIsKept()
    {
        // What the xcb platform gives without a desktop session.
        QIcon::setThemeName("hicolor");
        QIcon::setFallbackThemeName("hicolor");
        mv::ensureIconTheme();
        QCOMPARE(QIcon::themeName(), QString("hicolor"));
        QCOMPARE(QIcon::fallbackThemeName(), QString("Adwaita"));
        // The icon is not in hicolor; the fallback theme supplies it.
        QVERIFY(opaquePixels(mv::toolPicture({"mail-send"}, 24)) > 24);
    }
};

QTEST_MAIN(TestToolPicture)
#include "tst_ToolPicture.moc"
