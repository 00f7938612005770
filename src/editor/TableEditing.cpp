/*
 * Edits Qt text tables at a cursor: inserting a table, adding and removing rows and columns,
 * merging and splitting cells, and reading and setting border, padding, width and cell background.
 * Most operations first turn the cursor's selection into a rectangle of whole cells with
 * selectedCells, then change the table inside one edit block so that a single undo reverts the
 * change. Each operation that changes the column count has shareWidthEvenly rewrite the column
 * widths as percentages afterwards. Operations that leave the caret somewhere new set it through
 * the cursor reference they were given.
 */
#include "editor/TableEditing.h"

#include <QTextCursor>
#include <QTextTable>

namespace mv {

namespace {

// Single lines in collapsed borders: what a user of a mail editor expects, and what mail
// clients draw the same way.
void applyLook(QTextTableFormat& format, const TableLook& look)
{
    format.setBorder(look.border);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(look.borderColour);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(look.cellPadding);
    // A width of 0 or less clears the frame width instead of setting one.
    if (look.widthPercent > 0)
        format.setWidth(QTextLength(QTextLength::PercentageLength, look.widthPercent));
    else
        format.clearProperty(QTextFormat::FrameWidth);
}

// The editor's tables share their width out evenly among their columns; without widths, the
// editor and mail clients would each share it out their own way.
void shareWidthEvenly(QTextTable* table)
{
    QTextTableFormat format = table->format();
    const int columns = table->columns();
    QList<QTextLength> widths;
    for (int i = 0; i < columns; ++i) {
        // Shares are differences of rounded-down running totals, so they add up to exactly 100: 3
        // columns give 33, 33 and 34.
        const int share = 100 * (i + 1) / columns - 100 * i / columns;
        widths.append(QTextLength(QTextLength::PercentageLength, share));
    }
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
}

void insertRowsAt(QTextTable* table, int at, int count)
{
    // At or past the last row the rows are appended; otherwise they go before row `at`.
    if (at >= table->rows())
        table->appendRows(count);
    else
        table->insertRows(at, count);
}

void insertColumnsAt(QTextTable* table, int at, int count)
{
    if (at >= table->columns())
        table->appendColumns(count);
    else
        table->insertColumns(at, count);
}

// After `count` columns were inserted at `at`, the cells that ended just before them, outside
// rows [skipFrom, skipTo), span them again so that they keep their size.
void widenCellsBeside(QTextTable* table, int at, int count, int skipFrom, int skipTo)
{
    for (int row = 0; row < table->rows(); ++row) {
        if (row >= skipFrom && row < skipTo)
            continue;
        const QTextTableCell cell = table->cellAt(row, at - 1);
        // Only a cell whose top row is this row and whose right edge meets `at` is widened: a cell
        // spanning rows 0 and 1 is merged once, at row 0, and cellAt gives it again at row 1,
        // where its row does not match.
        if (cell.row() != row || cell.column() + cell.columnSpan() != at)
            continue;
        table->mergeCells(cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan() + count);
    }
}

void heightenCellsBeside(QTextTable* table, int at, int count, int skipFrom, int skipTo)
{
    for (int column = 0; column < table->columns(); ++column) {
        if (column >= skipFrom && column < skipTo)
            continue;
        // The same for rows: cells outside columns [skipFrom, skipTo) whose bottom edge meets `at`
        // grow down over the new rows.
        const QTextTableCell cell = table->cellAt(at - 1, column);
        if (cell.column() != column || cell.row() + cell.rowSpan() != at)
            continue;
        table->mergeCells(cell.row(), cell.column(), cell.rowSpan() + count, cell.columnSpan());
    }
}

} // namespace

CellRange selectedCells(const QTextCursor& cursor)
{
    QTextTable* table = cursor.currentTable();
    if (!table)
        return {};
    CellRange range;
    // Only a selection of whole cells fills these; a caret or a selection inside one cell leaves
    // them at -1, and the range is then worked out from the cells at the selection's two ends.
    cursor.selectedTableCells(&range.firstRow, &range.rowCount, &range.firstColumn,
                              &range.columnCount);
    if (range.firstRow >= 0 && range.rowCount > 0 && range.columnCount > 0)
        return range;
    const QTextTableCell first = table->cellAt(cursor.selectionStart());
    QTextTableCell last = table->cellAt(cursor.selectionEnd());
    // An end outside the table gives an invalid cell; the start's cell is used for it.
    if (!last.isValid())
        last = first;
    if (!first.isValid())
        return {};
    // The rectangle covers both cells with their spans: first at (0,0) and last at (1,2) spanning
    // 2 columns give 2 rows and 4 columns from (0,0).
    range.firstRow = std::min(first.row(), last.row());
    range.firstColumn = std::min(first.column(), last.column());
    range.rowCount =
        std::max(first.row() + first.rowSpan(), last.row() + last.rowSpan()) - range.firstRow;
    range.columnCount =
        std::max(first.column() + first.columnSpan(), last.column() + last.columnSpan()) -
        range.firstColumn;
    return range;
}

QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, const TableLook& look)
{
    QTextTableFormat format;
    applyLook(format, look);
    cursor.beginEditBlock();
    // A selection is replaced by the table; insertion and widths share one edit block, so one undo
    // removes both.
    cursor.removeSelectedText();
    QTextTable* table = cursor.insertTable(rows, columns, format);
    shareWidthEvenly(table);
    cursor.endEditBlock();
    // The caller's cursor is left in the first cell.
    cursor = table->cellAt(0, 0).firstCursorPosition();
    return table;
}

void insertRows(QTextCursor& cursor, bool below)
{
    QTextTable* table = cursor.currentTable();
    const CellRange range = selectedCells(cursor);
    if (!table || range.rowCount <= 0)
        return;
    // One row beside the caret's cell, as many as a cell selection covers.
    const int count = cursor.hasComplexSelection() ? range.rowCount : 1;
    cursor.beginEditBlock();
    // Below means after the last selected row: with rows 2 and 3 selected, new rows go in at 4.
    insertRowsAt(table, below ? range.firstRow + range.rowCount : range.firstRow, count);
    cursor.endEditBlock();
}

void insertColumns(QTextCursor& cursor, bool right)
{
    QTextTable* table = cursor.currentTable();
    const CellRange range = selectedCells(cursor);
    if (!table || range.columnCount <= 0)
        return;
    const int count = cursor.hasComplexSelection() ? range.columnCount : 1;
    cursor.beginEditBlock();
    insertColumnsAt(table, right ? range.firstColumn + range.columnCount : range.firstColumn,
                    count);
    // The column count changed, so the old width constraints no longer match it.
    shareWidthEvenly(table);
    cursor.endEditBlock();
}

void deleteRows(QTextCursor& cursor)
{
    QTextTable* table = cursor.currentTable();
    const CellRange range = selectedCells(cursor);
    if (!table || range.rowCount <= 0)
        return;
    // Removing every row would leave no table, so the whole table is deleted instead.
    if (range.rowCount >= table->rows()) {
        deleteTable(cursor);
        return;
    }
    cursor.beginEditBlock();
    table->removeRows(range.firstRow, range.rowCount);
    cursor.endEditBlock();
}

void deleteColumns(QTextCursor& cursor)
{
    QTextTable* table = cursor.currentTable();
    const CellRange range = selectedCells(cursor);
    if (!table || range.columnCount <= 0)
        return;
    if (range.columnCount >= table->columns()) {
        deleteTable(cursor);
        return;
    }
    cursor.beginEditBlock();
    table->removeColumns(range.firstColumn, range.columnCount);
    shareWidthEvenly(table);
    cursor.endEditBlock();
}

void deleteTable(QTextCursor& cursor)
{
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    // Selecting from one before the first cell position to one after the last takes in the table's
    // frame boundaries, so the whole table is removed.
    const int before = table->firstPosition() - 1;
    QTextCursor whole(cursor.document());
    whole.setPosition(before);
    whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    whole.removeSelectedText();
    // The caret goes where the table began, kept within the shortened document.
    cursor.setPosition(std::min(before, cursor.document()->characterCount() - 1));
}

bool canMergeCells(const QTextCursor& cursor)
{
    const CellRange range = selectedCells(cursor);
    if (range.rowCount <= 0)
        return false;
    const QTextTableCell cell = cursor.currentTable()->cellAt(range.firstRow, range.firstColumn);
    // A range already covered by its top-left cell's span is one cell and cannot be merged; a
    // caret in an unspanned cell gives 1 x 1 and false.
    return range.rowCount != cell.rowSpan() || range.columnCount != cell.columnSpan();
}

void mergeCells(QTextCursor& cursor)
{
    QTextTable* table = cursor.currentTable();
    if (!table || !canMergeCells(cursor))
        return;
    const CellRange range = selectedCells(cursor);
    cursor.beginEditBlock();
    table->mergeCells(range.firstRow, range.firstColumn, range.rowCount, range.columnCount);
    cursor.endEditBlock();
    // The caret goes into the merged cell.
    cursor = table->cellAt(range.firstRow, range.firstColumn).firstCursorPosition();
}

void splitCell(QTextCursor& cursor, int rows, int columns)
{
    QTextTable* table = cursor.currentTable();
    if (!table || rows < 1 || columns < 1)
        return;
    const QTextTableCell cell = table->cellAt(cursor.position());
    const int row = cell.row();
    const int column = cell.column();
    const int rowSpan = cell.rowSpan();
    const int columnSpan = cell.columnSpan();
    cursor.beginEditBlock();
    // Columns missing from the cell's span are inserted to its right, and the cells beside them in
    // other rows are widened over them, so only this cell's area gains columns.
    if (columns > columnSpan) {
        const int at = column + columnSpan;
        insertColumnsAt(table, at, columns - columnSpan);
        widenCellsBeside(table, at, columns - columnSpan, row, row + rowSpan);
        shareWidthEvenly(table);
    }
    if (rows > rowSpan) {
        const int at = row + rowSpan;
        insertRowsAt(table, at, rows - rowSpan);
        // The skipped columns are the cell's area at its new width, which still spans the new rows
        // itself through the merge below.
        heightenCellsBeside(table, at, rows - rowSpan, column,
                            column + std::max(columns, columnSpan));
    }
    // The area is made one cell, then divided into single cells, then the pieces are joined.
    const int height = std::max(rows, rowSpan);
    const int width = std::max(columns, columnSpan);
    // The area is merged as one cell, then split back into single cells.
    table->mergeCells(row, column, height, width);
    table->splitCell(row, column, 1, 1);
    for (int i = 0; i < rows; ++i) {
        // Pieces are cut at rounded-down fractions of the area: 2 rows over a height of 3 give
        // pieces of 1 row (top 0, bottom 1) and 2 rows (top 1, bottom 3).
        const int top = row + i * height / rows;
        const int bottom = row + (i + 1) * height / rows;
        for (int j = 0; j < columns; ++j) {
            const int left = column + j * width / columns;
            const int right = column + (j + 1) * width / columns;
            // A piece of one cell is already single after the split; only larger pieces are
            // merged.
            if (bottom - top > 1 || right - left > 1)
                table->mergeCells(top, left, bottom - top, right - left);
        }
    }
    cursor.endEditBlock();
    // The caret goes into the top-left piece.
    cursor = table->cellAt(row, column).firstCursorPosition();
}

TableLook tableLook(const QTextCursor& cursor)
{
    TableLook look;
    QTextTable* table = cursor.currentTable();
    if (!table)
        return look;
    const QTextTableFormat format = table->format();
    look.border = qRound(format.border());
    if (format.borderBrush().style() != Qt::NoBrush)
        look.borderColour = format.borderBrush().color();
    look.cellPadding = qRound(format.cellPadding());
    // Only a percentage width is read back; a fixed or absent width reads as 0, which applyLook
    // turns back into no width.
    look.widthPercent = format.width().type() == QTextLength::PercentageLength
                            ? qRound(format.width().rawValue())
                            : 0;
    // The background is read from the cell at the caret only.
    const QBrush background = table->cellAt(cursor.position()).format().background();
    if (background.style() != Qt::NoBrush)
        look.cellBackground = background.color();
    return look;
}

void setTableLook(QTextCursor& cursor, const TableLook& look)
{
    QTextTable* table = cursor.currentTable();
    const CellRange range = selectedCells(cursor);
    if (!table || range.rowCount <= 0)
        return;
    cursor.beginEditBlock();
    QTextTableFormat format = table->format();
    applyLook(format, look);
    table->setFormat(format);
    for (int row = range.firstRow; row < range.firstRow + range.rowCount; ++row) {
        for (int column = range.firstColumn; column < range.firstColumn + range.columnCount;
             ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // Each cell whose top-left lies inside the range is formatted once; the rest of a
            // spanned cell's positions are skipped.
            if (cell.row() != row || cell.column() != column)
                continue;
            QTextCharFormat cellFormat = cell.format();
            // An invalid colour clears the cell's background instead of setting one.
            if (look.cellBackground.isValid())
                cellFormat.setBackground(look.cellBackground);
            else
                cellFormat.clearBackground();
            cell.setFormat(cellFormat);
        }
    }
    cursor.endEditBlock();
}

} // namespace mv
