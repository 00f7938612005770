#pragma once

#include <QPainter>
#include <QTableView>

#include <functional>

namespace mv {

// An owner-drawn grid: every cell is painted by the drawCell signal, the grid itself paints only
// its background (and grid lines when shown). Unlike a plain item view it never scrolls by itself
// while a mouse button is held in it or something is dragged over it (auto-scroll is off), so
// dragging a cell's content out of the grid leaves the grid where it is. The keyboard still
// scrolls the current cell into view.
//
// As in classic grids without fixed rows there is always at least one row and always a current
// cell (row 0 at first). Mouse positions are given in the coordinates of the cell area.
class PhotoGrid : public QTableView
{
    Q_OBJECT

  public:
    enum CellStateFlag
    {
        CellSelected = 0x1,
        CellFocused = 0x2
    };
    Q_DECLARE_FLAGS(CellState, CellStateFlag)

    explicit PhotoGrid(QWidget* parent = nullptr);

    int colCount() const;
    void setColCount(int count);
    int rowCount() const;
    void setRowCount(int count);
    int defaultColWidth() const;
    void setDefaultColWidth(int width);
    int defaultRowHeight() const;
    void setDefaultRowHeight(int height);

    // The current (selected) row and the first row on screen.
    int row() const;
    void setRow(int row);
    int topRow() const;
    void setTopRow(int row);
    // Rows wholly inside the cell area, counted from TopRow.
    int visibleRowCount() const;

    // What a screen reader says for a cell; the cells are only painted, so the owner names them.
    using CellName = std::function<QString(int col, int row)>;
    void setCellName(CellName name);

  signals:
    void drawCell(QPainter* painter, int col, int row, const QRect& rect,
                  mv::PhotoGrid::CellState state);
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void mouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                 const QPoint& pos);
    // Enter or Space on the current cell: the keyboard's way of taking it.
    void cellChosen(int col, int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    class Model;
    class Delegate;
    class OwnerDrawStyle;
    void keepCurrentCell();

    Model* m_model;
};

} // namespace mv

Q_DECLARE_OPERATORS_FOR_FLAGS(mv::PhotoGrid::CellState)
