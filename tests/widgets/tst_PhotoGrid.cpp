/*
 * Tests PhotoGrid as a one-column strip of 66-pixel cells, the way the composer uses it. Input is
 * synthetic mouse and key events sent to the viewport. Painting is observed through the drawCell
 * signal and by grabbing the viewport. The tests check that a held button outside the strip does
 * not scroll it, that the keyboard does scroll, how row counts are clamped, how clicks select
 * rows, and what the mouse signals carry. setUpStrip must run, and the window must be exposed,
 * before any test reads geometry or pixels.
 */
#include "widgets/PhotoGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using mv::PhotoGrid;

namespace {

// A strip like the composer's photo strip: one column of 66 x 66 cells, three and a half on screen.
void setUpStrip(PhotoGrid& grid, int rows)
{
    grid.setShowGrid(false);
    grid.setFrameShape(QFrame::NoFrame);
    grid.setDefaultColWidth(66);
    grid.setDefaultRowHeight(66);
    grid.setColCount(1);
    grid.setRowCount(rows);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The width is 66 plus the scroll bar, so the single column exactly fills the viewport beside
    // the always-on vertical bar. The height is 66 * 3 + 33 = 231: three whole rows and half of a
    // fourth. The painting test relies on this for four painted cells, and the geometry test for a
    // visible count of 3.
    grid.resize(66 + grid.verticalScrollBar()->sizeHint().width(), 66 * 3 + 33);
    grid.show();
    // Waiting for exposure makes the viewport reach its final size before tests read its height or
    // repaint it.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

void sendMouse(PhotoGrid& grid, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Events go to the viewport, so every position passed in is in viewport coordinates, not grid
    // coordinates.
    QWidget* target = grid.viewport();
    // The global position is mapped from the same viewport point, so handlers reading either
    // position see one consistent spot.
    QMouseEvent event(type, pos, target->mapToGlobal(QPointF(pos)), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

// Records the arguments of one drawCell emission; the painter is dropped because only which cell
// was painted, where and in what state matters.
struct PaintedCell
{
    int col;
    int row;
    QRect rect;
    PhotoGrid::CellState state;
};

} // namespace

class TestPhotoGrid : public QObject
{
    Q_OBJECT
  private slots:
    // Holding the button and leaving the strip at its bottom edge must not scroll it, however long
    // the pointer stays outside.
    void doesNotScrollWhileButtonHeld()
    {
        PhotoGrid grid;
        setUpStrip(grid, 50);
        const int before = grid.verticalScrollBar()->value();
        const QPoint inside(30, 30);
        sendMouse(grid, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        // Twenty pixels below the viewport's bottom edge, outside the strip while the left button
        // is still held.
        const QPoint below(30, grid.viewport()->height() + 20);
        sendMouse(grid, QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
        // The two waits and the second move give any timer-driven scrolling time to run before the
        // scroll position is checked.
        QTest::qWait(400);
        sendMouse(grid, QEvent::MouseMove, below + QPoint(0, 5), Qt::NoButton, Qt::LeftButton);
        QTest::qWait(200);
        QCOMPARE(grid.verticalScrollBar()->value(), before);
        QCOMPARE(grid.topRow(), 0);
        sendMouse(grid, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    }

    void keyboardStillScrollsToCurrentRow()
    {
        PhotoGrid grid;
        setUpStrip(grid, 50);
        grid.setFocus();
        // Six Down presses move the current row from 0 to 6. That is past the three visible rows,
        // so the grid has to scroll to show it.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.row(), 6);
        QVERIFY(grid.topRow() > 0);
        QVERIFY(grid.topRow() <= 6 && 6 < grid.topRow() + grid.visibleRowCount());
    }

    void paintsEveryCellThroughSignal()
    {
        PhotoGrid grid;
        QList<PaintedCell> painted;
        // The lambda captures painted by reference; the connection uses this test object as its
        // context.
        connect(&grid, &PhotoGrid::drawCell, this,
                [&](QPainter*, int col, int row, const QRect& rect, PhotoGrid::CellState state) {
                    painted.append({col, row, rect, state});
                });
        setUpStrip(grid, 10);
        grid.setRow(1);
        // Paints caused by showing the grid and by setRow are discarded, so only the synchronous
        // repaint below is counted.
        painted.clear();
        grid.viewport()->repaint();
        // Three whole cells and the half one below them.
        QCOMPARE(painted.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(painted[i].col, 0);
            QCOMPARE(painted[i].row, i);
            // Cells start at y = 0, 66, 132 and 198. The fourth one, 198..263, runs past the
            // 231-pixel viewport and is the half cell.
            QCOMPARE(painted[i].rect, QRect(0, 66 * i, 66, 66));
            // Only row 1, made current by setRow, is reported as selected.
            QCOMPARE(bool(painted[i].state & PhotoGrid::CellSelected), i == 1);
        }
    }

    // Nothing but the owner paints a cell: a selected cell that the owner leaves alone shows
    // only the grid's background.
    void selectedCellLeftToOwner()
    {
        PhotoGrid grid;
        setUpStrip(grid, 3);
        grid.setRow(0);
        QVERIFY(grid.selectionModel()->isSelected(grid.currentIndex()));
        // No drawCell handler is connected, so anything grabbed here comes from the grid itself.
        const QImage image = grid.viewport()->grab().toImage();
        const QRgb base = grid.palette().color(QPalette::Base).rgb();
        // Samples every fifth pixel of row 0's cell, which is selected but never painted by an
        // owner.
        for (int y = 0; y < 66; y += 5) {
            for (int x = 0; x < 66; x += 5)
                QCOMPARE(image.pixel(x, y), base);
        }
    }

    void geometryOfStrip()
    {
        PhotoGrid grid;
        setUpStrip(grid, 10);
        // The viewport holds 231 / 66 = 3.5 rows, and only whole rows are counted.
        QCOMPARE(grid.visibleRowCount(), 3);
        // Ten rows span 660 pixels against a 231-pixel viewport, so a top row of 4 is within the
        // scroll range.
        grid.setTopRow(4);
        QCOMPARE(grid.topRow(), 4);
        QCOMPARE(grid.visibleRowCount(), 3);
    }

    void atLeastOneRowAndACurrentCell_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("rows");
        // A request of zero or less yields one row, so there is always a valid current cell.
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("some") << 7 << 7;
    }
    void atLeastOneRowAndACurrentCell()
    {
        QFETCH(int, requested);
        QFETCH(int, rows);
        PhotoGrid grid;
        // The grid is never shown here; the count and current-cell rules hold without a window.
        grid.setRowCount(requested);
        QCOMPARE(grid.rowCount(), rows);
        QCOMPARE(grid.row(), 0);
        QVERIFY(grid.currentIndex().isValid());
    }

    void shrinkingKeepsCurrentRowInside()
    {
        PhotoGrid grid;
        grid.setRowCount(20);
        grid.setRow(15);
        // Row 15 lies past the new last row 4, so the current row is clamped to 4.
        grid.setRowCount(5);
        QCOMPARE(grid.row(), 4);
    }

    void clickSelectsRowAndEmptyAreaKeepsIt()
    {
        PhotoGrid grid;
        setUpStrip(grid, 2);
        // y = 76 falls in row 1, which spans 66..131.
        sendMouse(grid, QEvent::MouseButtonPress, QPoint(30, 66 + 10), Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(grid, QEvent::MouseButtonRelease, QPoint(30, 66 + 10), Qt::LeftButton,
                  Qt::NoButton);
        QCOMPARE(grid.row(), 1);
        // y = 198 is below the last of only two rows, in the empty area; the current row and its
        // selection must stay on row 1.
        sendMouse(grid, QEvent::MouseButtonPress, QPoint(30, 66 * 3), Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(grid, QEvent::MouseButtonRelease, QPoint(30, 66 * 3), Qt::LeftButton,
                  Qt::NoButton);
        QCOMPARE(grid.row(), 1);
        QVERIFY(grid.selectionModel()->isSelected(grid.currentIndex()));
    }

    void mouseSignalsCarryButtonsAndModifiers()
    {
        PhotoGrid grid;
        setUpStrip(grid, 5);
        // The signal arguments are read by index: button, held buttons, modifiers and position for
        // mouseDown and mouseUp; held buttons at 0 and position at 2 for mouseMove.
        QSignalSpy down(&grid, &PhotoGrid::mouseDown);
        QSignalSpy move(&grid, &PhotoGrid::mouseMove);
        QSignalSpy up(&grid, &PhotoGrid::mouseUp);
        sendMouse(grid, QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton, Qt::RightButton,
                  Qt::ShiftModifier);
        sendMouse(grid, QEvent::MouseMove, QPoint(20, 7), Qt::NoButton, Qt::RightButton,
                  Qt::ShiftModifier);
        // Sent without Shift, so only button and position are checked on the release.
        sendMouse(grid, QEvent::MouseButtonRelease, QPoint(21, 8), Qt::RightButton, Qt::NoButton);
        QCOMPARE(down.size(), 1);
        QCOMPARE(down[0][0].value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(down[0][1].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::RightButton));
        QCOMPARE(down[0][2].value<Qt::KeyboardModifiers>(),
                 Qt::KeyboardModifiers(Qt::ShiftModifier));
        QCOMPARE(down[0][3].toPoint(), QPoint(5, 6));
        QCOMPARE(move.size(), 1);
        QCOMPARE(move[0][0].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::RightButton));
        QCOMPARE(move[0][2].toPoint(), QPoint(20, 7));
        QCOMPARE(up.size(), 1);
        QCOMPARE(up[0][0].value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(up[0][3].toPoint(), QPoint(21, 8));
    }
};

QTEST_MAIN(TestPhotoGrid)
#include "tst_PhotoGrid.moc"
