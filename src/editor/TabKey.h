#pragma once

class QKeyEvent;
class QTextEdit;

namespace mv {

// What Tab does in the message editor, as in word processors: inside a table it moves to the next
// cell (Shift+Tab to the one before), and at the last cell adds a row; elsewhere it leaves the
// editor for the next control (Shift+Tab for the one before), so the window can be used from the
// keyboard alone. Ctrl+Tab types a tab character.
enum class TabKeyResult
{
    NotTab,
    Done,
    FocusNext,
    FocusPrevious,
};

TabKeyResult handleTabKey(QTextEdit& editor, const QKeyEvent& event);

} // namespace mv
