/*
 * Tests the editor action module by attaching it to a real, shown QTextEdit, triggering its
 * QActions and checking the document, the character and block formats, and the enabled and checked
 * states that follow. Each test builds a fresh Fixture; the fixture types through QTest so that
 * undo and caret formatting behave as for a user. A command that opens a modal dialog blocks
 * inside the dialog's event loop, so every test arms answerDialog with the dialog's object name
 * before it triggers the command. Colour pickers are popups that openColourPicker and pickSwatch
 * drive instead. Data-driven tests pair each slot with a _data slot read through QFETCH, and
 * picture tests write their images into the test object's shared temporary folder.
 */
#include "editor/EditorActions.h"
#include "mail/export/PageBackground.h"
#include "tests/support/EditorTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

using Action = mv::EditorActions::Action;
using testsupport::answerDialog;
using testsupport::answerPictureDialog;
using testsupport::openColourPicker;
using testsupport::pickSwatch;

namespace {

// An editor with the action module working on it.
struct Fixture
{
    // Declared before actions, so it is destroyed after it: members are destroyed in reverse
    // order, and the action module is gone before its editor is.
    QTextEdit editor;
    mv::EditorActions actions;

    // Shows, activates and focuses the editor so that simulated key clicks reach it as typed
    // input.
    Fixture()
    {
        editor.resize(500, 400);
        editor.setFont(QFont(QStringLiteral("Arial"), 10));
        actions.setEditor(&editor);
        editor.show();
        editor.activateWindow();
        editor.setFocus();
    }

    // Looks up the QAction for one command by its Action value.
    QAction* operator[](Action which) const { return actions.action(which); }

    // Sends each character as a key press, so the text goes through the undo stack and takes the
    // caret's current character format, unlike setPlainText.
    void type(const QString& text) { QTest::keyClicks(&editor, text); }

    // Puts the anchor at from and the caret at to; both are document positions, and a from greater
    // than to gives a backward selection.
    void select(int from, int to)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }

    void moveTo(int position)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(position);
        editor.setTextCursor(cursor);
    }

    // QTextCursor::charFormat reports the character before the cursor, so stepping one past
    // position reads the character at position. In "see site", formatAt(5) reads the 'i'.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(editor.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    // Null whenever the caret is not inside a table.
    QTextTable* table() const { return editor.textCursor().currentTable(); }

    // The dialog must be answered before the trigger, because trigger() returns only after the
    // modal dialog closes. The returned table is the one at the caret, so this relies on the
    // insert command leaving the caret inside the new table.
    QTextTable* insertTable(int rows, int columns)
    {
        answerDialog(QStringLiteral("InsertTableDialog"), [rows, columns](QWidget* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("seRows"))->setValue(rows);
            dialog->findChild<QSpinBox*>(QStringLiteral("seColumns"))->setValue(columns);
            static_cast<QDialog*>(dialog)->accept();
        });
        (*this)[Action::InsertTable]->trigger();
        return table();
    }

    // The cells as "row,column,rowspan,columnspan", row by row.
    QStringList grid() const
    {
        QStringList cells;
        QTextTable* current = table();
        // Testing current in the loop condition makes a caret outside any table give an empty
        // list.
        for (int row = 0; current && row < current->rows(); ++row) {
            for (int column = 0; column < current->columns(); ++column) {
                const QTextTableCell cell = current->cellAt(row, column);
                // cellAt returns the spanning cell for every position it covers, so a cell is
                // recorded only at its own top-left corner. After merging (0,0) and (0,1) of a 2×3
                // table, cellAt(0,1) reports row 0, column 0, and is skipped; the merged cell
                // appears once as "0,0,1,2".
                if (cell.row() == row && cell.column() == column)
                    cells << QStringLiteral("%1,%2,%3,%4")
                                 .arg(row)
                                 .arg(column)
                                 .arg(cell.rowSpan())
                                 .arg(cell.columnSpan());
            }
        }
        return cells;
    }
};

// An empty string stands for "no colour set", otherwise the colour's #rrggbb name, so tests can
// compare both cases as strings.
QString colourOf(const QBrush& brush)
{
    return brush.style() == Qt::NoBrush ? QString() : brush.color().name();
}

} // namespace

// Each private slot is one test case. m_folder lasts as long as the test object and holds the
// image files that the picture tests write; by QTemporaryDir's default it is removed on
// destruction.
class TestEditorActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

  private slots:
    // The action list in order, as one table: names, categories, captions and shortcuts.
    void actionTable()
    {
        // An empty shortcut string converts to an empty QKeySequence, which is how actions without
        // a shortcut are checked.
        struct Row
        {
            const char* name;
            const char* category;
            const char* caption;
            const char* shortcut;
        };
        // The row order must match both the creation order of the action list's children and the
        // order of the Action enum, since the loop below checks them against each other index by
        // index.
        const Row expected[] = {
            {"rvActionCut1", "RVE Edit", "Cu&t", "Ctrl+X"},
            {"rvActionCopy1", "RVE Edit", "&Copy", "Ctrl+C"},
            {"rvActionPaste1", "RVE Edit", "&Paste", "Ctrl+V"},
            {"rvActionSelectAll1", "RVE Edit", "Select &All", "Ctrl+A"},
            {"rvActionUndo1", "RVE Edit", "&Undo", "Ctrl+Z"},
            {"rvActionRedo1", "RVE Edit", "&Redo", "Ctrl+Y"},
            {"rvActionInsertPicture1", "RVE Insert", "&Picture...", ""},
            {"rvActionInsertHLine1", "RVE Insert", "&Horizontal Line", ""},
            {"rvActionInsertHyperlink1", "RVE Insert", "Hypertext &Link...", ""},
            {"rvActionParaBullets1", "RVE List", "&Bullets", ""},
            {"rvActionParaNumbering1", "RVE List", "&Numbering", ""},
            {"rvActionAlignLeft1", "RVE Paragraph", "Align &Left", ""},
            {"rvActionAlignRight1", "RVE Paragraph", "Align &Right", ""},
            {"rvActionAlignCenter1", "RVE Paragraph", "Align &Center", ""},
            {"rvActionAlignJustify1", "RVE Paragraph", "&Justify", ""},
            {"rvActionParaColor1", "RVE Paragraph", "Paragraph &Background Color...", ""},
            {"rvActionInsertTable1", "RVE Table", "&Insert Table...", ""},
            {"rvActionTableInsertRowsAbove1", "RVE Table", "Insert Row &Above", ""},
            {"rvActionTableInsertRowsBelow1", "RVE Table", "Insert Row &Below", ""},
            {"rvActionTableInsertColLeft1", "RVE Table", "Insert Column &Left", ""},
            {"rvActionTableInsertColRight1", "RVE Table", "Insert Column &Right", ""},
            {"rvActionTableDeleteRows1", "RVE Table", "Delete R&ows", ""},
            {"rvActionTableDeleteCols1", "RVE Table", "Delete &Columns", ""},
            {"rvActionTableDeleteTable1", "RVE Table", "&Delete Table", ""},
            {"rvActionTableMergeCells1", "RVE Table", "&Merge Cells", ""},
            {"rvActionTableSplitCells1", "RVE Table", "&Split Cells...", ""},
            {"rvActionTableProperties1", "RVE Table", "Table &Properties...", ""},
            {"rvActionFontBold1", "RVE Text", "&Bold", "Ctrl+B"},
            {"rvActionFontItalic1", "RVE Text", "&Italic", "Ctrl+I"},
            {"rvActionFontUnderline1", "RVE Text", "&Underline", "Ctrl+U"},
            {"rvActionFontColor1", "RVE Text", "Text &Color...", ""},
            {"rvActionFontBackColor1", "RVE Text", "Text Bac&kground Color...", ""},
            {"rvActionFontEx1", "RVE Text", "&Font...", ""},
            {"rvActionBackground1", "RVE Miscellaneous", "&Background...", ""},
            {"actionRemoveFormatting", "RVE Text", "Remove For&matting", "Ctrl+\\"},
        };
        mv::EditorActions actions;
        QCOMPARE(actions.objectName(), QString("rvActionsResource"));
        QCOMPARE(actions.actionList()->objectName(), QString("ActionList1"));
        // Only direct children are taken, so QAction objects nested further down are not counted;
        // findChildren returns them in creation order.
        const QList<QAction*> list =
            actions.actionList()->findChildren<QAction*>(Qt::FindDirectChildrenOnly);
        // The count is checked first so that indexing expected[i] in the loop stays in range.
        QCOMPARE(list.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const Row& row = expected[i];
            QAction* action = list[i];
            QCOMPARE(action->objectName(), QString(row.name));
            QCOMPARE(action->property("Category").toString(), QString(row.category));
            QCOMPARE(action->text(), QString(row.caption));
            QCOMPARE(action->shortcut(), QKeySequence(QString(row.shortcut)));
            // Casting the index to Action ties each enum value to the action at the same position
            // in the list.
            QCOMPARE(actions.action(Action(i)), action);
        }
    }

    // Without an editor there is nothing to act on.
    void withoutEditorEverythingIsOff()
    {
        // No setEditor call is made here, so every one of the kActionCount actions is expected to
        // be disabled.
        mv::EditorActions actions;
        for (int i = 0; i < mv::EditorActions::kActionCount; ++i)
            QVERIFY(!actions.action(Action(i))->isEnabled());
    }

    void undoRedoAndClipboardStates()
    {
        Fixture f;
        QVERIFY(!f[Action::Undo]->isEnabled());
        QVERIFY(!f[Action::Redo]->isEnabled());
        QVERIFY(!f[Action::Cut]->isEnabled());
        // Typing creates the first undo step, which enables Undo.
        f.type(QStringLiteral("word"));
        QVERIFY(f[Action::Undo]->isEnabled());
        f[Action::Undo]->trigger();
        QCOMPARE(f.editor.toPlainText(), QString());
        QVERIFY(f[Action::Redo]->isEnabled());
        f[Action::Redo]->trigger();
        QCOMPARE(f.editor.toPlainText(), QString("word"));
        // Select All covers "word", which is what enables Cut and Copy.
        f[Action::SelectAll]->trigger();
        QVERIFY(f[Action::Cut]->isEnabled());
        QVERIFY(f[Action::Copy]->isEnabled());
        f[Action::Copy]->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("word"));
        QVERIFY(f[Action::Paste]->isEnabled());
        // Moving the caret to 4 collapses the selection at the end of the text, so the paste
        // appends and gives "wordword".
        f.moveTo(4);
        f[Action::Paste]->trigger();
        QCOMPARE(f.editor.toPlainText(), QString("wordword"));
        // The spy is created before the cut so that it counts exactly one aboutToCut signal for
        // one Cut trigger.
        QSignalSpy cutting(&f.actions, &mv::EditorActions::aboutToCut);
        f.select(0, 4);
        f[Action::Cut]->trigger();
        QCOMPARE(cutting.size(), 1);
        QCOMPARE(f.editor.toPlainText(), QString("word"));
    }

    // Checked states follow the text at the caret.
    void checkedStatesFollowCaret()
    {
        Fixture f;
        f.type(QStringLiteral("plain "));
        // With no selection, Bold and Italic set the format only for what is typed next, so "plain
        // " stays regular.
        f[Action::Bold]->trigger();
        f[Action::Italic]->trigger();
        f.type(QStringLiteral("strong"));
        QVERIFY(f[Action::Bold]->isChecked());
        // "plain " occupies positions 0 to 5 and "strong" 6 to 11. The caret at 2 reads the 'l'
        // before it, while the caret at 9 reads the 'r' in "strong".
        f.moveTo(2);
        QVERIFY(!f[Action::Bold]->isChecked());
        QVERIFY(!f[Action::Italic]->isChecked());
        f.moveTo(9);
        QVERIFY(f[Action::Bold]->isChecked());
        QVERIFY(f[Action::Italic]->isChecked());
        QVERIFY(!f[Action::Underline]->isChecked());
        // Left alignment is checked by default, and the alignment actions exclude each other.
        QVERIFY(f[Action::AlignLeft]->isChecked());
        f[Action::AlignCentre]->trigger();
        QVERIFY(f[Action::AlignCentre]->isChecked());
        QVERIFY(!f[Action::AlignLeft]->isChecked());
        QCOMPARE(f.editor.alignment(), Qt::AlignHCenter);
        f[Action::Bullets]->trigger();
        QVERIFY(f[Action::Bullets]->isChecked());
        QVERIFY(!f[Action::Numbering]->isChecked());
        // Numbering replaces the bullet list in place with a decimal list; a second Numbering
        // trigger removes the list altogether.
        f[Action::Numbering]->trigger();
        QVERIFY(f[Action::Numbering]->isChecked());
        QCOMPARE(f.editor.textCursor().currentList()->format().style(),
                 QTextListFormat::ListDecimal);
        f[Action::Numbering]->trigger();
        QVERIFY(!f.editor.textCursor().currentList());
        QVERIFY(!f[Action::Numbering]->isChecked());
    }

    // Table commands are there only inside a table; merging needs more than one cell.
    void tableActionsOnlyInsideTable_data()
    {
        // insideWithoutSelection is the expected state with the caret in a single cell: every
        // table command is on there except merging, which needs a selection spanning cells.
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("insideWithoutSelection");
        QTest::newRow("insert row above") << int(Action::InsertRowsAbove) << true;
        QTest::newRow("insert row below") << int(Action::InsertRowsBelow) << true;
        QTest::newRow("insert column left") << int(Action::InsertColumnLeft) << true;
        QTest::newRow("insert column right") << int(Action::InsertColumnRight) << true;
        QTest::newRow("delete rows") << int(Action::DeleteRows) << true;
        QTest::newRow("delete columns") << int(Action::DeleteColumns) << true;
        QTest::newRow("delete table") << int(Action::DeleteTable) << true;
        QTest::newRow("merge cells") << int(Action::MergeCells) << false;
        QTest::newRow("split cells") << int(Action::SplitCells) << true;
        QTest::newRow("table properties") << int(Action::TableProperties) << true;
    }
    void tableActionsOnlyInsideTable()
    {
        QFETCH(int, action);
        QFETCH(bool, insideWithoutSelection);
        Fixture f;
        // The typed text keeps the caret outside any table at first, so every table command starts
        // disabled while Insert Table is enabled.
        f.type(QStringLiteral("before"));
        QAction* command = f[Action(action)];
        QVERIFY(!command->isEnabled());
        QVERIFY(f[Action::InsertTable]->isEnabled());
        QTextTable* table = f.insertTable(2, 2);
        QVERIFY(table);
        QCOMPARE(command->isEnabled(), insideWithoutSelection);
        // The selection from cell (0,0) to cell (1,1) spans all four cells, which turns on Merge
        // Cells as well.
        f.select(table->cellAt(0, 0).firstPosition(), table->cellAt(1, 1).firstPosition());
        QVERIFY(command->isEnabled());
        // Position 2 lies in "before", ahead of the table, so the command goes off again.
        f.moveTo(2);
        QVERIFY(!command->isEnabled());
        // The context menu's table submenu follows too.
        std::unique_ptr<QMenu> menu(f.actions.createContextMenu(&f.editor));
        auto* tableMenu = menu->findChild<QMenu*>(QStringLiteral("TableMenu"));
        // Outside a table the whole table submenu is disabled, yet it still lists the command.
        QVERIFY(!tableMenu->menuAction()->isEnabled());
        QVERIFY(tableMenu->actions().contains(command));
    }

    // Rows and columns go where their captions say, as many as the selection covers.
    void rowsAndColumns()
    {
        // Traced: a 2×2 table with "a" at (0,0) and "d" at (1,1). A row inserted above row 0 moves
        // "a" to (1,0). A row inserted below row 2 leaves "d" at (2,1). A column inserted left of
        // column 0 moves "a" to (1,1). Two columns selected give two new ones on the right, 5 in
        // all, and deleting those two gives 3 again.
        Fixture f;
        QTextTable* table = f.insertTable(2, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a"));
        table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("d"));
        f.moveTo(table->cellAt(0, 0).firstPosition());
        f[Action::InsertRowsAbove]->trigger();
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), QString("a"));
        f.moveTo(table->cellAt(2, 1).firstPosition());
        f[Action::InsertRowsBelow]->trigger();
        QCOMPARE(table->rows(), 4);
        QCOMPARE(table->cellAt(2, 1).firstCursorPosition().block().text(), QString("d"));
        f.moveTo(table->cellAt(1, 0).firstPosition());
        f[Action::InsertColumnLeft]->trigger();
        QCOMPARE(table->columns(), 3);
        QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QString("a"));
        f.select(table->cellAt(0, 1).firstPosition(), table->cellAt(0, 2).firstPosition());
        f[Action::InsertColumnRight]->trigger();
        QCOMPARE(table->columns(), 5);
        f.select(table->cellAt(0, 3).firstPosition(), table->cellAt(0, 4).firstPosition());
        f[Action::DeleteColumns]->trigger();
        QCOMPARE(table->columns(), 3);
        // Row 0 is the empty row inserted first, so deleting it puts "a" back at (0,1) and leaves
        // 3 rows.
        f.moveTo(table->cellAt(0, 0).firstPosition());
        f[Action::DeleteRows]->trigger();
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QString("a"));
        // Selecting down the first column covers every row, so deleting the rows removes the table
        // itself, and the root frame is left with no child frames.
        f.select(table->cellAt(0, 0).firstPosition(), table->cellAt(2, 0).firstPosition());
        f[Action::DeleteRows]->trigger();
        QVERIFY(!f.editor.document()->rootFrame()->childFrames().size());
    }

    void mergeAndSplit()
    {
        Fixture f;
        QTextTable* table = f.insertTable(2, 3);
        f.select(table->cellAt(0, 0).firstPosition(), table->cellAt(0, 1).firstPosition());
        QVERIFY(f[Action::MergeCells]->isEnabled());
        f[Action::MergeCells]->trigger();
        QCOMPARE(f.grid(), QStringList({"0,0,1,2", "0,2,1,1", "1,0,1,1", "1,1,1,1", "1,2,1,1"}));
        QVERIFY(!f[Action::MergeCells]->isEnabled());
        // A merged cell splits back into its own cells.
        answerDialog(QStringLiteral("SplitCellsDialog"), [](QWidget* dialog) {
            QCOMPARE(dialog->findChild<QSpinBox*>(QStringLiteral("seColumns"))->value(), 2);
            dialog->findChild<QSpinBox*>(QStringLiteral("seRows"))->setValue(1);
            static_cast<QDialog*>(dialog)->accept();
        });
        f[Action::SplitCells]->trigger();
        QCOMPARE(f.table()->columns(), 3);
        QCOMPARE(f.grid().size(), 6);
        // A single cell split in two: the cells above and below span the new column.
        f.moveTo(table->cellAt(1, 2).firstPosition());
        answerDialog(QStringLiteral("SplitCellsDialog"), [](QWidget* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("seColumns"))->setValue(2);
            static_cast<QDialog*>(dialog)->accept();
        });
        f[Action::SplitCells]->trigger();
        QCOMPARE(f.grid(), QStringList({"0,0,1,1", "0,1,1,1", "0,2,1,2", "1,0,1,1", "1,1,1,1",
                                        "1,2,1,1", "1,3,1,1"}));
    }

    void tableProperties()
    {
        Fixture f;
        QTextTable* table = f.insertTable(2, 2);
        // A new table starts with a 1-pixel collapsed border.
        QCOMPARE(table->format().border(), 1.0);
        QVERIFY(table->format().borderCollapse());
        answerDialog(QStringLiteral("TablePropertiesDialog"), [](QWidget* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("seBorder"))->setValue(3);
            dialog->findChild<QSpinBox*>(QStringLiteral("sePadding"))->setValue(6);
            dialog->findChild<QSpinBox*>(QStringLiteral("seWidth"))->setValue(50);
            static_cast<QDialog*>(dialog)->accept();
        });
        f[Action::TableProperties]->trigger();
        QCOMPARE(table->format().border(), 3.0);
        QCOMPARE(table->format().cellPadding(), 6.0);
        // The width spin box is read as a percentage of the available width, not as a fixed
        // length.
        QCOMPARE(table->format().width(), QTextLength(QTextLength::PercentageLength, 50));
    }

    // The link dialog: new text at the caret, or the selection becomes the link; an address
    // without a scheme gets one; what is typed after a link is plain.
    void hyperlink_data()
    {
        QTest::addColumn<bool>("selectWord");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("href");
        // An address starting with www gets an http scheme, one containing @ gets mailto, and an
        // address that already has a scheme is kept unchanged.
        QTest::newRow("web address") << false << "www.example.com"
                                     << "http://www.example.com";
        QTest::newRow("mail address") << true << "me@example.com"
                                      << "mailto:me@example.com";
        QTest::newRow("full address kept") << true << "https://a.example/x?y=1"
                                           << "https://a.example/x?y=1";
    }
    void hyperlink()
    {
        QFETCH(bool, selectWord);
        QFETCH(QString, target);
        QFETCH(QString, href);
        Fixture f;
        // With selectWord set, "site" is selected at 4 to 8 and the dialog prefills it as the link
        // text. Otherwise the dialog starts empty, and the text entered there is inserted at the
        // caret. Both paths end with "see site".
        f.type(selectWord ? QStringLiteral("see site") : QStringLiteral("see "));
        if (selectWord)
            f.select(4, 8);
        answerDialog(QStringLiteral("HyperlinkDialog"), [selectWord, target](QWidget* dialog) {
            auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("eLinkText"));
            QCOMPARE(text->text(), selectWord ? QString("site") : QString());
            if (!selectWord)
                text->setText(QStringLiteral("site"));
            dialog->findChild<QLineEdit*>(QStringLiteral("eLinkTarget"))->setText(target);
            static_cast<QDialog*>(dialog)->accept();
        });
        f[Action::InsertHyperlink]->trigger();
        QCOMPARE(f.editor.toPlainText(), QString("see site"));
        // Position 5 is the 'i' inside the link, and position 2 is the 'e' in "see" before it.
        QVERIFY(f.formatAt(5).isAnchor());
        QCOMPARE(f.formatAt(5).anchorHref(), href);
        QVERIFY(!f.formatAt(2).isAnchor());
        // Text typed at the link's end, position 8, must not carry the anchor format.
        f.moveTo(8);
        f.type(QStringLiteral("!"));
        QVERIFY(!f.formatAt(8).isAnchor());
    }

    void colourPickers_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("text colour") << int(Action::TextColour);
        QTest::newRow("text background") << int(Action::TextBackgroundColour);
        QTest::newRow("paragraph background") << int(Action::ParagraphColour);
    }
    void colourPickers()
    {
        QFETCH(int, action);
        Fixture f;
        f.type(QStringLiteral("colour"));
        f.select(0, 6);
        // Both spies exist before the trigger, so they count one show and one hide for one use of
        // the picker.
        QSignalSpy shown(&f.actions, &mv::EditorActions::colourPickerShown);
        QSignalSpy hidden(&f.actions, &mv::EditorActions::colourPickerHidden);
        f[Action(action)]->trigger();
        QCOMPARE(shown.size(), 1);
        QVERIFY(openColourPicker());
        QVERIFY(hidden.isEmpty());
        // pickSwatch finds the swatch named after the colour's hex digits without the '#', here
        // red.
        QVERIFY(pickSwatch(QColor(0xff, 0, 0)));
        // QTRY_COMPARE keeps spinning the event loop until it times out, because the popup may
        // close after the click returns.
        QTRY_COMPARE(hidden.size(), 1);
        QVERIFY(!openColourPicker());
        const QTextCharFormat text = f.formatAt(2);
        const QTextBlockFormat paragraph = f.editor.document()->begin().blockFormat();
        const QString expected("#ff0000");
        switch (Action(action)) {
        case Action::TextColour:
            QCOMPARE(colourOf(text.foreground()), expected);
            break;
        case Action::TextBackgroundColour:
            QCOMPARE(colourOf(text.background()), expected);
            break;
        // Only ParagraphColour reaches this branch, and it reads the first block's background.
        default:
            QCOMPARE(colourOf(paragraph.background()), expected);
            break;
        }
        // No colour takes it away again.
        f[Action(action)]->trigger();
        QTest::mouseClick(openColourPicker()->findChild<QAbstractButton*>("bNoColor"),
                          Qt::LeftButton);
        QTRY_VERIFY(!openColourPicker());
        QCOMPARE(colourOf(f.formatAt(2).foreground()), QString());
        QCOMPARE(colourOf(f.formatAt(2).background()), QString());
        QCOMPARE(colourOf(f.editor.document()->begin().blockFormat().background()), QString());
    }

    void fontCommand()
    {
        Fixture f;
        f.type(QStringLiteral("font"));
        f.select(0, 4);
        // A family with an italic face of its own: the dialog offers only the faces a family
        // has, and the first family of a machine may have none (DejaVu Math TeX Gyre).
        const QString family = QStringLiteral("Liberation Serif");
        // This is a precondition rather than a check of the command: the family must have an
        // italic face so that setCurrentFont can select italic in the font dialog.
        const QStringList faces = QFontDatabase::styles(family);
        QVERIFY2(
            std::any_of(faces.cbegin(), faces.cend(),
                        [&](const QString& face) { return QFontDatabase::italic(family, face); }),
            "Liberation Serif with its italic face (fonts-liberation2, scripts/deps)");
        answerDialog(QStringLiteral("FontDialog"), [family](QWidget* dialog) {
            QFont font(family, 17);
            font.setItalic(true);
            static_cast<QFontDialog*>(dialog)->setCurrentFont(font);
            static_cast<QDialog*>(dialog)->accept();
        });
        f[Action::Font]->trigger();
        const QTextCharFormat format = f.formatAt(1);
        QCOMPARE(format.fontFamilies().toStringList().value(0), family);
        QCOMPARE(format.fontPointSize(), 17.0);
        QVERIFY(format.fontItalic());
        // The selection from 0 to 4 is still in place, so both direct calls apply to "font" and
        // are read back at position 1.
        f.actions.applyFontPointSize(9);
        QCOMPARE(f.formatAt(1).fontPointSize(), 9.0);
        f.actions.applyFontFamily(QStringLiteral("Arial"));
        QCOMPARE(f.formatAt(1).fontFamilies().toStringList(), QStringList("Arial"));
    }

    // Everything but links and pictures goes; so do paragraph backgrounds.
    void removeFormatting()
    {
        Fixture f;
        // The document is built through a cursor so that exact formats are set. "bold " takes
        // positions 0 to 4 and "link" 5 to 8, and the block format gets a green background.
        QTextCursor cursor(f.editor.document());
        QTextCharFormat styled;
        styled.setFontWeight(QFont::Bold);
        styled.setForeground(QColor(255, 0, 0));
        styled.setFontPointSize(20);
        cursor.insertText(QStringLiteral("bold "), styled);
        QTextCharFormat link = styled;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("http://example.com"));
        cursor.insertText(QStringLiteral("link"), link);
        QTextBlockFormat paragraph;
        paragraph.setBackground(QColor(0, 255, 0));
        cursor.mergeBlockFormat(paragraph);
        f[Action::SelectAll]->trigger();
        f[Action::RemoveFormatting]->trigger();
        QCOMPARE(f.formatAt(1).fontWeight(), int(QFont::Normal));
        QVERIFY(!f.formatAt(1).hasProperty(QTextFormat::FontPointSize));
        QVERIFY(!f.formatAt(1).hasProperty(QTextFormat::ForegroundBrush));
        // Position 6 is inside the link: its href survives, while its point size, copied from
        // styled, is removed.
        QCOMPARE(f.formatAt(6).anchorHref(), QString("http://example.com"));
        QVERIFY(!f.formatAt(6).hasProperty(QTextFormat::FontPointSize));
        QCOMPARE(colourOf(f.editor.document()->begin().blockFormat().background()), QString());
    }

    void horizontalLine()
    {
        Fixture f;
        f.type(QStringLiteral("abcd"));
        // With the caret between "ab" and "cd", the command splits the paragraph around a new
        // empty block that carries the ruler.
        f.moveTo(2);
        f[Action::InsertHorizontalLine]->trigger();
        QTextBlock block = f.editor.document()->begin();
        QCOMPARE(block.text(), QString("ab"));
        block = block.next();
        QVERIFY(block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
        QCOMPARE(block.text(), QString());
        block = block.next();
        QCOMPARE(block.text(), QString("cd"));
        QVERIFY(!block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
        // The caret ends at the start of the "cd" block, after the line.
        QCOMPARE(f.editor.textCursor().block(), block);
        // One Undo restores "abcd", so the command is recorded as a single undo step.
        f[Action::Undo]->trigger();
        QCOMPARE(f.editor.toPlainText(), QString("abcd"));
    }

    // The picture command inserts the chosen file by its name; a picture in a format mail
    // clients do not show is inserted as a PNG copy in the working folder.
    void insertPicture_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("converted");
        QTest::newRow("PNG") << "blue.png" << false;
        QTest::newRow("JPEG") << "blue.jpg" << false;
        // Only the BMP row expects a converted copy.
        QTest::newRow("BMP") << "blue.bmp" << true;
    }
    void insertPicture()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, converted);
        const QString source = m_folder.filePath(fileName);
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(source));
        // Each data row gets its own working folder, so a converted copy from one row never meets
        // another.
        QTemporaryDir working;
        Fixture f;
        f.actions.setWorkingFolder(working.path());
        QSignalSpy inserted(&f.actions, &mv::EditorActions::pictureInserted);
        answerPictureDialog(source);
        f[Action::InsertPicture]->trigger();
        QCOMPARE(inserted.size(), 1);
        // The first argument of the only pictureInserted emission is the file name that was
        // inserted.
        const QString name = inserted.first().first().toString();
        // A converted picture keeps its base name, gets the .png suffix, and lands in the working
        // folder; other pictures are referred to at their source path.
        QCOMPARE(name, converted ? QDir(working.path()).filePath("blue.png") : source);
        QVERIFY(QFile::exists(name));
        const QTextCharFormat picture = f.formatAt(0);
        QVERIFY(picture.isImageFormat());
        // The picture is the character at position 0, and its image name is the same file name the
        // signal reported.
        QCOMPARE(picture.toImageFormat().name(), name);
        QCOMPARE(picture.verticalAlignment(), QTextCharFormat::AlignBaseline);
    }

    void pageBackground()
    {
        Fixture f;
        const QString tile = m_folder.filePath("tile.png");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(tile));
        answerDialog(QStringLiteral("BackgroundDialog"), [tile](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("ePicture"))->setText(tile);
            static_cast<QDialog*>(dialog)->accept();
        });
        f[Action::PageBackground]->trigger();
        // An invalid QColor means no background colour, so the result is the tile picture alone.
        QCOMPARE(mv::documentPageBackground(*f.editor.document()),
                 (mv::PageBackground{QColor(), tile}));
        // bNoPicture clears the picture, which leaves a default PageBackground.
        answerDialog(QStringLiteral("BackgroundDialog"), [](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("bNoPicture")),
                              Qt::LeftButton);
            static_cast<QDialog*>(dialog)->accept();
        });
        f[Action::PageBackground]->trigger();
        QCOMPARE(mv::documentPageBackground(*f.editor.document()), mv::PageBackground());
    }

    // Every command is in the context menu or one of its submenus.
    void contextMenuHoldsEveryAction()
    {
        Fixture f;
        std::unique_ptr<QMenu> menu(f.actions.createContextMenu(&f.editor));
        QCOMPARE(menu->objectName(), QString("RVAPopupMenu1"));
        QSet<QAction*> reachable;
        // findChildren searches recursively, so actions in nested submenus count as reachable
        // along with those in the top menu.
        for (QMenu* each : menu->findChildren<QMenu*>()) {
            for (QAction* item : each->actions())
                reachable.insert(item);
        }
        for (QAction* item : menu->actions())
            reachable.insert(item);
        for (int i = 0; i < mv::EditorActions::kActionCount; ++i)
            QVERIFY2(reachable.contains(f[Action(i)]), qPrintable(f[Action(i)]->objectName()));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot. The moc
// include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestEditorActions)
#include "tst_EditorActions.moc"
