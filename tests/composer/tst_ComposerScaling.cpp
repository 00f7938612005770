#include "composer/ComposerWindow.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

// The composer on a 1280 x 1024 screen scaled by 2 (QT_SCALE_FACTOR=2, set by the test's
// environment): 640 x 512 logical pixels, each drawn as four.

namespace {

// Where a button's picture is drawn, in device pixels: what changes when it is taken away.
QRect pictureInk(mv::PictureButton* button)
{
    const QImage with = button->grab().toImage();
    const QImage picture = button->picture();
    button->setBM32(QImage());
    const QImage without = button->grab().toImage();
    button->setBM32(picture);
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TestComposerScaling : public QObject
{
    Q_OBJECT
  private slots:
    void screenIsScaled()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        QCOMPARE(screen->geometry().size(), QSize(640, 512));
    }

    // The designed 727 pixels are wider than the screen: the window is made to fit it.
    void windowFitsTheScreen()
    {
        mv::ComposerWindow composer;
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        const QRect available = composer.screen()->availableGeometry();
        QVERIFY2(available.contains(composer.frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(composer.frameGeometry().x())
                                .arg(composer.frameGeometry().y())
                                .arg(composer.frameGeometry().width())
                                .arg(composer.frameGeometry().height())));
    }

    // Pictures are drawn at the screen's density and fill the middle of their buttons.
    void toolPicturesScaleAndStayCentred_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pictureSize");
        QTest::newRow("settings") << "bSettings" << 32;
        QTest::newRow("templates toggle") << "bViewTemplates" << 32;
        QTest::newRow("photos toggle") << "bViewPhotos" << 32;
        QTest::newRow("bold") << "bBold" << 16;
        QTest::newRow("undo") << "AMSpeedButton1" << 16;
    }
    void toolPicturesScaleAndStayCentred()
    {
        QFETCH(QString, name);
        QFETCH(int, pictureSize);
        mv::ComposerWindow composer;
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        auto* button = composer.findChild<mv::PictureButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->picture().devicePixelRatio(), 2.0);
        QCOMPARE(button->picture().size(), QSize(2 * pictureSize, 2 * pictureSize));
        const QRect ink = pictureInk(button);
        const QPoint middle(button->width(), button->height()); // the centre, in device pixels
        const QPoint offset = ink.center() - middle;
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QString("picture centred at %1,%2 in a %3x%4 button")
                                .arg(ink.center().x())
                                .arg(ink.center().y())
                                .arg(2 * button->width())
                                .arg(2 * button->height())));
        QVERIFY2(ink.width() > pictureSize && ink.height() > pictureSize,
                 qPrintable(QString("picture drawn %1x%2").arg(ink.width()).arg(ink.height())));
    }
};

QTEST_MAIN(TestComposerScaling)
#include "tst_ComposerScaling.moc"
