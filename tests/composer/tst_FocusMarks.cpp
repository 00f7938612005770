#include "tests/composer/HostLists.h"
#include "tests/support/PhotoTestHost.h"

#include "composer/ComposerWindow.h"
#include "mailsettings/ServerTileGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The composer's lists as the keyboard's user sees them: the entry that has the focus is marked
// while the list has the focus, whether or not it is also the selected one.

using testsupport::PhotoTestHost;

namespace {

QString focusedName()
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return {};
    if (focused->objectName().isEmpty() && focused->parentWidget())
        return focused->parentWidget()->objectName();
    return focused->objectName();
}

// F6 until the area named `name` has the focus, as the keyboard's user gets there.
bool moveFocusTo(const QString& name)
{
    for (int i = 0; i < 8 && focusedName() != name; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    return focusedName() == name;
}

// How many pixels of `area` differ between two pictures of the same widget.
int differingPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// The widget's picture once it stays the same: the host makes the strip's thumbnails while the
// strip is first shown.
QImage settledPicture(QWidget* widget)
{
    QImage picture = widget->grab().toImage();
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(20);
        QImage again = widget->grab().toImage();
        if (again == picture)
            break;
        picture = again;
    }
    return picture;
}

} // namespace

class TestFocusMarks : public QObject
{
    Q_OBJECT
  private slots:
    // The current entry of each list drawn with the focus in the list and with the focus in the
    // message: the two pictures of the entry differ by a frame around it, and only by that.
    void currentEntryIsMarkedWhileTheListHasTheFocus_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("selected");
        QTest::newRow("template list, walked to") << "LBTemplateList" << false;
        QTest::newRow("template list, applied") << "LBTemplateList" << true;
        QTest::newRow("photo strip") << "PhotosList" << true;
    }
    void currentEntryIsMarkedWhileTheListHasTheFocus()
    {
        QFETCH(QString, list);
        QFETCH(bool, selected);
        QTemporaryDir dir;
        QStringList photos;
        for (const char* name : {"lake.jpg", "hills.jpg"})
            photos << testsupport::writePicture(dir.filePath(QLatin1String(name)), {120, 90},
                                                Qt::darkCyan);
        PhotoTestHost host(photos);
        mv::ComposerWindow composer;
        composertest::fetchHostLists(composer);
        composer.show();
        composer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&composer));

        auto* view = composer.findChild<QAbstractItemView*>(list);
        QVERIFY(view);
        QVERIFY(moveFocusTo(list));
        if (list == u"LBTemplateList" && selected)
            QTest::keyClick(view, Qt::Key_Space); // applies the entry, which selects it
        const QModelIndex current = view->currentIndex();
        QVERIFY(current.isValid());
        QCOMPARE(view->selectionModel()->isSelected(current), selected);
        QCOMPARE(focusedName(), list);
        const QImage focused = settledPicture(view->viewport());

        QVERIFY(moveFocusTo(QStringLiteral("WYSIWYGEditor")));
        QCOMPARE(view->currentIndex(), current);
        const QImage unfocused = settledPicture(view->viewport());

        QCOMPARE(focused.size(), unfocused.size());
        const qreal ratio = focused.devicePixelRatio();
        const QRect entry = view->visualRect(current);
        const QRect pixels(entry.topLeft() * ratio, entry.size() * ratio);
        QVERIFY(focused.rect().contains(pixels));
        // At least a dotted line along the entry's four sides; nothing outside the entry.
        const int marked = differingPixels(focused, unfocused, pixels);
        QVERIFY2(marked >= (entry.width() + entry.height()) * ratio / 2,
                 qPrintable(QString::number(marked)));
        QCOMPARE(differingPixels(focused, unfocused, focused.rect()), marked);
    }

    // The mail settings' server tiles: the chosen tile, or the first when none is chosen,
    // framed while the tiles have the focus (reached with Tab).
    void serverTileIsMarkedWhileTheTilesHaveTheFocus()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* tiles = new mv::ServerTileGrid(&window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(tiles);
        QImage white(mv::ServerTileGrid::kTileWidth, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        tiles->setTiles({white, white, white});
        tiles->setChosenTile(1);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(tiles->hasFocus());
        const QImage focused = settledPicture(tiles->viewport());
        QTest::keyClick(tiles, Qt::Key_Tab);
        QVERIFY(field->hasFocus());
        const QImage unfocused = settledPicture(tiles->viewport());
        const qreal ratio = focused.devicePixelRatio();
        const QRect tile = tiles->tileRect(1);
        const QRect pixels(tile.topLeft() * ratio, tile.size() * ratio);
        const int marked = differingPixels(focused, unfocused, pixels);
        QVERIFY2(marked >= (tile.width() + tile.height()) * ratio / 2,
                 qPrintable(QString::number(marked)));
        QCOMPARE(differingPixels(focused, unfocused, focused.rect()), marked);
    }
};

QTEST_MAIN(TestFocusMarks)
#include "tst_FocusMarks.moc"
