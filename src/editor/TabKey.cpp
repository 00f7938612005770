/*
 * Decides what Tab and Shift+Tab do in a text editor and does the part that stays inside it.
 * handleTabKey passes on other keys, Alt combinations and Ctrl+Shift+Tab as NotTab, types a tab
 * for Ctrl+Tab, moves between table cells through neighbourCell and moveToCell, and otherwise
 * tells the caller which way focus should go.
 */
#include "editor/TabKey.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

namespace mv {

namespace {

// The cell after (or before) the caret's, in reading order, skipping the rest of a spanned cell;
// an invalid cell past either end.
QTextTableCell neighbourCell(QTextTable& table, const QTextTableCell& cell, bool forward)
{
    const int columns = table.columns();
    // Cells are numbered row by row: in a table of 3 columns, row 1 column 2 is index 5.
    int index = cell.row() * columns + cell.column();
    const int last = table.rows() * columns - 1;
    while (true) {
        index += forward ? 1 : -1;
        if (index < 0 || index > last)
            return {};
        const QTextTableCell next = table.cellAt(index / columns, index % columns);
        // cellAt inside a span gives the spanning cell, which counts only at its own top-left
        // index, so a cell two columns wide is visited once.
        if (next.isValid() && !(next == cell) && next.row() == index / columns &&
            next.column() == index % columns)
            return next;
    }
}

void moveToCell(QTextEdit& editor, const QTextTableCell& cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    // The whole cell's text is selected, so typing replaces it.
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

TabKeyResult tabInTable(QTextEdit& editor, QTextTable& table, bool forward)
{
    const QTextTableCell cell = table.cellAt(editor.textCursor());
    const QTextTableCell next = neighbourCell(table, cell, forward);
    if (next.isValid()) {
        moveToCell(editor, next);
    } else if (forward) {
        table.appendRows(1);
        moveToCell(editor, table.cellAt(table.rows() - 1, 0));
    }
    return TabKeyResult::Done;
}

} // namespace

TabKeyResult handleTabKey(QTextEdit& editor, const QKeyEvent& event)
{
    const bool backtab = event.key() == Qt::Key_Backtab ||
                         (event.key() == Qt::Key_Tab && event.modifiers() & Qt::ShiftModifier);
    if (event.key() != Qt::Key_Tab && !backtab)
        return TabKeyResult::NotTab;
    if (event.modifiers() & Qt::AltModifier)
        return TabKeyResult::NotTab;
    if (event.modifiers() & Qt::ControlModifier) {
        if (backtab || editor.isReadOnly())
            return TabKeyResult::NotTab;
        editor.textCursor().insertText(QStringLiteral("\t"));
        return TabKeyResult::Done;
    }
    if (!editor.isReadOnly()) {
        if (QTextTable* table = editor.textCursor().currentTable())
            return tabInTable(editor, *table, !backtab);
    }
    return backtab ? TabKeyResult::FocusPrevious : TabKeyResult::FocusNext;
}

} // namespace mv
