#include "widgets/ToolPicture.h"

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
        const QImage picture = mv::ToolPicture(names, size);
        QCOMPARE(picture.size(), QSize(size, size));
        QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(opaquePixels(picture) > size);
        QVERIFY(!QIcon::themeName().isEmpty());
    }

    void unknownNamesStillGiveAPicture()
    {
        const QImage picture = mv::ToolPicture({"no-such-icon-anywhere"}, 24);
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
        QVERIFY(opaquePixels(mv::ToolPicture({"mail-send"}, 24)) > 24);
    }
};

QTEST_MAIN(TestToolPicture)
#include "tst_ToolPicture.moc"
