#pragma once

#include <QColor>

class QTextCursor;
class QTextTable;

namespace mv {

// Table operations of the message editor on Qt's text document, each one undo step. They work
// on the table the cursor is in and on the cells its selection covers (the cell at the caret
// without a cell selection); outside a table they do nothing.

// What the table dialogs edit.
struct TableLook
{
    int border = 1;               // pixels, 0: no lines
    QColor borderColour{0, 0, 0}; // the colour of the lines
    int cellPadding = 3;          // pixels between a cell's lines and its text
    int widthPercent = 100;       // of the page; 0: as wide as the contents
    QColor cellBackground;        // of the cells the selection covers; invalid: none
};

// The cells a cursor covers: its cell selection, or the cell at the caret (with its spans).
struct CellRange
{
    int firstRow = 0;
    int rowCount = 0;
    int firstColumn = 0;
    int columnCount = 0;
};
CellRange selectedCells(const QTextCursor& cursor);

// A rows x columns table at the caret, drawn with single lines of `look`; the caret goes into
// its first cell.
QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, const TableLook& look);

// Rows (columns) above or below (left or right of) the caret's cell: one, or as many as a cell
// selection covers.
void insertRows(QTextCursor& cursor, bool below);
void insertColumns(QTextCursor& cursor, bool right);
// The rows (columns) the selection covers; removing all of them removes the table.
void deleteRows(QTextCursor& cursor);
void deleteColumns(QTextCursor& cursor);
void deleteTable(QTextCursor& cursor);

// True when the selection covers more than one cell.
bool canMergeCells(const QTextCursor& cursor);
void mergeCells(QTextCursor& cursor);
// Divides the cell at the caret into rows x columns cells of about equal size; cells beside it
// keep their size by spanning the new rows and columns.
void splitCell(QTextCursor& cursor, int rows, int columns);

TableLook tableLook(const QTextCursor& cursor);
void setTableLook(QTextCursor& cursor, const TableLook& look);

} // namespace mv
