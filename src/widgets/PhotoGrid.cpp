/*
 * Shows a table of cells that hold no data and are painted entirely by the owner. The inner Model
 * keeps only the row and column counts. The Delegate turns each paint request into a drawCell
 * signal carrying the cell's selected and focused state. OwnerDrawStyle stops the style from
 * painting a selection background. Count setters reset the model, call keepCurrentCell to restore
 * the current index the reset dropped, then restore the previous row clamped to the new count.
 * Mouse handlers run the view's own handling first, then re-emit the event as a signal.
 */
#include "widgets/PhotoGrid.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProxyStyle>

namespace mv {

// Holds only the grid's dimensions; the cells have no data, they are painted by the owner.
class PhotoGrid::Model : public QAbstractTableModel
{
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent would be a child of a cell; it has no rows or columns, so the table stays
        // flat.
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_cols;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the accessible-text role answers, and only after the owner has set cellName;
        // display text is always empty, so the view draws no text of its own.
        if (role != Qt::AccessibleTextRole || !cellName || !index.isValid())
            return {};
        // cellName takes column before row, the reverse of QModelIndex's order.
        return cellName(index.column(), index.row());
    }

    CellName cellName;

    void resize(int rows, int cols)
    {
        // A full reset makes the view drop its current index and selection, which is why every
        // caller runs keepCurrentCell afterwards.
        beginResetModel();
        m_rows = rows;
        m_cols = cols;
        endResetModel();
    }

  private:
    // Starting at 1 x 1 gives the constructor a cell (0, 0) to make current.
    int m_rows = 1;
    int m_cols = 1;
};

// Hands every cell to the grid's drawCell signal.
class PhotoGrid::Delegate : public QAbstractItemDelegate
{
  public:
    explicit Delegate(PhotoGrid* grid) : QAbstractItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        CellState state;
        if (option.state & QStyle::State_Selected)
            state |= CellSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= CellFocused;
        // Painting happens only through this signal, so a cell with no connected slot stays blank.
        emit m_grid->drawCell(painter, index.column(), index.row(), option.rect, state);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Every cell asks for the headers' default section sizes; the index is ignored.
        return {m_grid->defaultColWidth(), m_grid->defaultRowHeight()};
    }

  private:
    PhotoGrid* m_grid;
};

// Item views paint a selection background under every selected cell before the delegate runs;
// in an owner-drawn grid the owner alone decides how a selected cell looks.
class PhotoGrid::OwnerDrawStyle : public QProxyStyle
{
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Only the item-view row background is dropped; every other primitive goes to the proxied
        // style.
        if (element == PE_PanelItemViewRow)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

PhotoGrid::PhotoGrid(QWidget* parent) : QTableView(parent), m_model(new Model(this))
{
    auto* style = new OwnerDrawStyle;
    // setStyle does not take ownership, so the style is parented to the grid to be deleted with
    // it.
    style->setParent(this);
    setStyle(style);
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setAutoScroll(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections keep every row and column at the default size; a minimum of 0 lets those
    // defaults go below the style's minimum section size.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    keepCurrentCell();
}

int PhotoGrid::colCount() const
{
    return m_model->columnCount();
}

void PhotoGrid::setColCount(int count)
{
    // Read before the reset, which loses the current index; setRow then puts the current cell in
    // column 0 of the same row.
    const int current = row();
    // Counts below 1 become 1, so the grid never has zero columns.
    m_model->resize(rowCount(), qMax(1, count));
    keepCurrentCell();
    setRow(qMin(current, rowCount() - 1));
}

int PhotoGrid::rowCount() const
{
    return m_model->rowCount();
}

void PhotoGrid::setRowCount(int count)
{
    // Example: current row 7, setRowCount(5) gives 5 rows, keepCurrentCell selects (0, 0), then
    // setRow(qMin(7, 4)) moves to row 4.
    const int current = row();
    m_model->resize(qMax(1, count), colCount());
    keepCurrentCell();
    setRow(qMin(current, rowCount() - 1));
}

int PhotoGrid::defaultColWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void PhotoGrid::setDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
}

int PhotoGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void PhotoGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

int PhotoGrid::row() const
{
    // An invalid current index has row -1, reported here as row 0.
    return qMax(0, currentIndex().row());
}

void PhotoGrid::setRow(int row)
{
    // Out-of-range rows land on the first or last row, always in column 0.
    const QModelIndex index = m_model->index(qBound(0, row, rowCount() - 1), 0);
    setCurrentIndex(index);
    scrollTo(index);
}

int PhotoGrid::topRow() const
{
    // rowAt is -1 when no row lies at the top of the viewport.
    return qMax(0, rowAt(0));
}

void PhotoGrid::setTopRow(int row)
{
    scrollTo(m_model->index(qBound(0, row, rowCount() - 1), 0), PositionAtTop);
}

int PhotoGrid::visibleRowCount() const
{
    const int bottom = viewport()->height();
    int count = 0;
    for (int row = topRow(); row < rowCount(); ++row) {
        // A row counts only if its bottom edge stays within the viewport. Example: viewport 100
        // high, rows 30 high from 0 end at 30, 60, 90 and 120, so the count is 3.
        if (rowViewportPosition(row) + rowHeight(row) > bottom)
            break;
        ++count;
    }
    return count;
}

void PhotoGrid::setCellName(CellName name)
{
    m_model->cellName = std::move(name);
}

void PhotoGrid::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the current cell and selection are already updated when
    // listeners receive the signal.
    QTableView::mousePressEvent(event);
    emit mouseDown(event->button(), event->buttons(), event->modifiers(),
                   event->position().toPoint());
}

void PhotoGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void PhotoGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    emit mouseUp(event->button(), event->buttons(), event->modifiers(),
                 event->position().toPoint());
}

void PhotoGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Only unmodified Enter, Return or Space on a valid current cell become cellChosen; the view's
    // own handling of those keys is skipped.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        emit cellChosen(currentIndex().column(), currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // Auto-scroll is off, so the view no longer follows the current cell on its own.
    scrollTo(currentIndex());
}

QItemSelectionModel::SelectionFlags PhotoGrid::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const
{
    // The current cell is always the one selected cell: a click beside the cells or with Ctrl
    // held does not leave the grid without a selection.
    if (!index.isValid() || (event && event->type() == QEvent::MouseButtonRelease))
        return QItemSelectionModel::NoUpdate;
    // Any other event, a Ctrl-click or keyboard move included, replaces the selection with just
    // the new cell.
    return QItemSelectionModel::ClearAndSelect;
}

void PhotoGrid::keepCurrentCell()
{
    // A valid current index is left alone, so calling this after any reset or at construction is
    // harmless.
    if (!currentIndex().isValid())
        setCurrentIndex(m_model->index(0, 0));
}

} // namespace mv
