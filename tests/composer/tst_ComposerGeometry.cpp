#include "composer/ComposerWindow.h"
#include "settings/PluginSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Where and how large the composer opens: a share of the screen the first time, then as the last
// one closed, kept on the screens present. The screen is 1600 x 1000.

namespace {

std::unique_ptr<mv::SettingsManager> openedStore()
{
    auto store = mv::createPluginSettingsManager();
    mv::openPluginStore(*store);
    return store;
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestComposerGeometry : public QObject
{
    Q_OBJECT

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  private slots:
    void initTestCase() { QCOMPARE(available().size(), QSize(1600, 1000)); }

    // Each test starts as a first run would.
    void init() { openedStore()->writeParameter(mv::param::kWindowGeometry, QString()); }

    void firstOpeningTakesAShareOfTheScreen()
    {
        mv::ComposerWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(1200, 750));
        const QPoint offCentre = form.frameGeometry().center() - available().center();
        QVERIFY2(offCentre.manhattanLength() <= 40, qPrintable(rectText(form.frameGeometry())));
        QVERIFY(available().contains(form.frameGeometry()));
    }

    // Closing saves the size, place and state; the next composer opens the same.
    void reopensAsItClosed_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("resized and moved") << QRect(130, 90, 900, 640) << false;
        QTest::newRow("maximised") << QRect(200, 150, 800, 600) << true;
    }
    void reopensAsItClosed()
    {
        QFETCH(QRect, geometry);
        QFETCH(bool, maximised);
        {
            mv::ComposerWindow form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.setGeometry(geometry);
            QTRY_COMPARE(form.geometry(), geometry);
            if (maximised) {
                form.showMaximized();
                QTRY_VERIFY(form.isMaximized());
            }
            form.close();
        }
        QVERIFY(!openedStore()->readParameter(mv::param::kWindowGeometry).toString().isEmpty());
        mv::ComposerWindow again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.isMaximized(), maximised);
        if (maximised) {
            QTRY_COMPARE(again.frameGeometry(), available());
            again.showNormal();
        }
        QTRY_COMPARE(again.geometry(), geometry);
    }

    // A place on a screen that is gone comes back on this one, whole, at its saved size.
    void savedPlaceOffTheScreens_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::newRow("far right and below") << QRect(5000, 4000, 800, 600);
        QTest::newRow("far left and above") << QRect(-3000, -2000, 800, 600);
        QTest::newRow("half off the right edge") << QRect(1200, 300, 800, 600);
    }
    void savedPlaceOffTheScreens()
    {
        QFETCH(QRect, saved);
        {
            // What a composer closed on a larger or another screen leaves behind.
            QWidget elsewhere;
            elsewhere.setGeometry(saved);
            openedStore()->writeParameter(mv::param::kWindowGeometry,
                                          QString::fromLatin1(elsewhere.saveGeometry().toBase64()));
        }
        mv::ComposerWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), saved.size());
        QVERIFY2(available().contains(form.frameGeometry()),
                 qPrintable(rectText(form.frameGeometry())));
    }
};

QTEST_MAIN(TestComposerGeometry)
#include "tst_ComposerGeometry.moc"
