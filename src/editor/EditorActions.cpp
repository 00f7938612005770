/*
 * Builds the editor's commands from the kActions table, wires each one to a handler that acts on
 * the current QTextEdit, and keeps their enabled and checked states in step with that editor. The
 * constructor creates, connects and updates the actions in that order. setEditor then attaches an
 * editor: it adds the actions to it so their shortcuts work, and routes its signals and clipboard
 * changes to updateStates. Most handlers edit a copy of the editor's cursor, give it back and
 * refresh the states. Dialog commands check m_editor again after the dialog returns. Colour
 * commands open a ColourPicker, placed under a button registered with setCallerButton, whose
 * choice arrives later in applyColour.
 */
#include "editor/EditorActions.h"

#include "editor/ColourPicker.h"
#include "editor/EditorDialogs.h"
#include "editor/TableEditing.h"
#include "editor/TextEditing.h"
#include "mail/export/PageBackground.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

namespace mv {

namespace {

using Action = EditorActions::Action;

// One row of the action table: everything createActions needs to build one QAction, so no action
// needs code of its own there.
struct ActionEntry
{
    // The slot of m_actions this row fills; createActions stores by this value, not by the row's
    // place in the table.
    Action action;
    // Becomes the QAction's object name.
    const char* objectName;
    // Stored on the QAction as the dynamic property "Category".
    const char* category;
    // Untranslated source text, passed through tr when the action is made; '&' marks the mnemonic
    // letter.
    const char* caption;
    // Portable key sequence text; an empty string gives an empty QKeySequence, that is no
    // shortcut.
    const char* shortcut;
    // The hint of the action's button, or of its menu item.
    const char* hint;
    // Icon theme names for the menu, the first one found is used.
    std::array<const char*, 2> icons;
    // True for toggles such as Bold, the list styles and the alignments; the default lets the
    // other rows leave it out.
    bool checkable = false;
};

// The action list in order. The shortcuts are those of common editors; a shortcut the editor
// handles itself (Ctrl+C in the text) reaches the editor first. Captions and hints are
// translated where the actions are made; shortcuts are the same in every language.
// clang-format off
constexpr ActionEntry kActions[] = {
    {Action::Cut, "rvActionCut1", "RVE Edit", QT_TRANSLATE_NOOP("mv::EditorActions", "Cu&t"), "Ctrl+X", QT_TRANSLATE_NOOP("mv::EditorActions", "Cut"), {"edit-cut"}},
    {Action::Copy, "rvActionCopy1", "RVE Edit", QT_TRANSLATE_NOOP("mv::EditorActions", "&Copy"), "Ctrl+C", QT_TRANSLATE_NOOP("mv::EditorActions", "Copy"), {"edit-copy"}},
    {Action::Paste, "rvActionPaste1", "RVE Edit", QT_TRANSLATE_NOOP("mv::EditorActions", "&Paste"), "Ctrl+V", QT_TRANSLATE_NOOP("mv::EditorActions", "Paste"), {"edit-paste"}},
    {Action::SelectAll, "rvActionSelectAll1", "RVE Edit", QT_TRANSLATE_NOOP("mv::EditorActions", "Select &All"), "Ctrl+A", QT_TRANSLATE_NOOP("mv::EditorActions", "Select All"), {"edit-select-all"}},
    {Action::Undo, "rvActionUndo1", "RVE Edit", QT_TRANSLATE_NOOP("mv::EditorActions", "&Undo"), "Ctrl+Z", QT_TRANSLATE_NOOP("mv::EditorActions", "Undo"), {"edit-undo"}},
    {Action::Redo, "rvActionRedo1", "RVE Edit", QT_TRANSLATE_NOOP("mv::EditorActions", "&Redo"), "Ctrl+Y", QT_TRANSLATE_NOOP("mv::EditorActions", "Redo"), {"edit-redo"}},
    {Action::InsertPicture, "rvActionInsertPicture1", "RVE Insert", QT_TRANSLATE_NOOP("mv::EditorActions", "&Picture..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Picture"), {"insert-image"}},
    {Action::InsertHorizontalLine, "rvActionInsertHLine1", "RVE Insert", QT_TRANSLATE_NOOP("mv::EditorActions", "&Horizontal Line"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Horizontal Line"), {"insert-horizontal-rule"}},
    {Action::InsertHyperlink, "rvActionInsertHyperlink1", "RVE Insert", QT_TRANSLATE_NOOP("mv::EditorActions", "Hypertext &Link..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Hypertext Link"), {"insert-link"}},
    {Action::Bullets, "rvActionParaBullets1", "RVE List", QT_TRANSLATE_NOOP("mv::EditorActions", "&Bullets"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Bullets"), {"format-list-unordered"}, true},
    {Action::Numbering, "rvActionParaNumbering1", "RVE List", QT_TRANSLATE_NOOP("mv::EditorActions", "&Numbering"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Numbering"), {"format-list-ordered"}, true},
    {Action::AlignLeft, "rvActionAlignLeft1", "RVE Paragraph", QT_TRANSLATE_NOOP("mv::EditorActions", "Align &Left"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Align Left"), {"format-justify-left"}, true},
    {Action::AlignRight, "rvActionAlignRight1", "RVE Paragraph", QT_TRANSLATE_NOOP("mv::EditorActions", "Align &Right"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Align Right"), {"format-justify-right"}, true},
    {Action::AlignCentre, "rvActionAlignCenter1", "RVE Paragraph", QT_TRANSLATE_NOOP("mv::EditorActions", "Align &Center"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Align Center"), {"format-justify-center"}, true},
    {Action::Justify, "rvActionAlignJustify1", "RVE Paragraph", QT_TRANSLATE_NOOP("mv::EditorActions", "&Justify"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Justify"), {"format-justify-fill"}, true},
    {Action::ParagraphColour, "rvActionParaColor1", "RVE Paragraph", QT_TRANSLATE_NOOP("mv::EditorActions", "Paragraph &Background Color..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Paragraph Background Color"), {"format-fill-color"}},
    {Action::InsertTable, "rvActionInsertTable1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "&Insert Table..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Table"), {"insert-table"}},
    {Action::InsertRowsAbove, "rvActionTableInsertRowsAbove1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Row &Above"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Row Above"), {"edit-table-insert-row-above"}},
    {Action::InsertRowsBelow, "rvActionTableInsertRowsBelow1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Row &Below"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Row Below"), {"edit-table-insert-row-below"}},
    {Action::InsertColumnLeft, "rvActionTableInsertColLeft1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Column &Left"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Column Left"), {"edit-table-insert-column-left"}},
    {Action::InsertColumnRight, "rvActionTableInsertColRight1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Column &Right"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Insert Column Right"), {"edit-table-insert-column-right"}},
    {Action::DeleteRows, "rvActionTableDeleteRows1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "Delete R&ows"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Delete Rows"), {"edit-table-delete-row"}},
    {Action::DeleteColumns, "rvActionTableDeleteCols1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "Delete &Columns"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Delete Columns"), {"edit-table-delete-column"}},
    {Action::DeleteTable, "rvActionTableDeleteTable1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "&Delete Table"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Delete Table"), {"edit-table-delete"}},
    {Action::MergeCells, "rvActionTableMergeCells1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "&Merge Cells"), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Merge Cells"), {"edit-table-cell-merge"}},
    {Action::SplitCells, "rvActionTableSplitCells1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "&Split Cells..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Split Cells"), {"edit-table-cell-split"}},
    {Action::TableProperties, "rvActionTableProperties1", "RVE Table", QT_TRANSLATE_NOOP("mv::EditorActions", "Table &Properties..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Table Properties"), {"document-properties"}},
    {Action::Bold, "rvActionFontBold1", "RVE Text", QT_TRANSLATE_NOOP("mv::EditorActions", "&Bold"), "Ctrl+B", QT_TRANSLATE_NOOP("mv::EditorActions", "Bold"), {"format-text-bold"}, true},
    {Action::Italic, "rvActionFontItalic1", "RVE Text", QT_TRANSLATE_NOOP("mv::EditorActions", "&Italic"), "Ctrl+I", QT_TRANSLATE_NOOP("mv::EditorActions", "Italic"), {"format-text-italic"}, true},
    {Action::Underline, "rvActionFontUnderline1", "RVE Text", QT_TRANSLATE_NOOP("mv::EditorActions", "&Underline"), "Ctrl+U", QT_TRANSLATE_NOOP("mv::EditorActions", "Underline"), {"format-text-underline"}, true},
    {Action::TextColour, "rvActionFontColor1", "RVE Text", QT_TRANSLATE_NOOP("mv::EditorActions", "Text &Color..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Text Color"), {"format-text-color"}},
    {Action::TextBackgroundColour, "rvActionFontBackColor1", "RVE Text", QT_TRANSLATE_NOOP("mv::EditorActions", "Text Bac&kground Color..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Text Background Color"), {"format-text-highlight"}},
    {Action::Font, "rvActionFontEx1", "RVE Text", QT_TRANSLATE_NOOP("mv::EditorActions", "&Font..."), "", QT_TRANSLATE_NOOP("mv::EditorActions", "Font"), {"preferences-desktop-font"}},
    {Action::PageBackground, "rvActionBackground1", "RVE Miscellaneous", /*: the message's page background */ QT_TRANSLATE_NOOP("mv::EditorActions", "&Background..."), "", /*: the message's page background */ QT_TRANSLATE_NOOP("mv::EditorActions", "Background"), {"preferences-desktop-wallpaper"}},
    {Action::RemoveFormatting, "actionRemoveFormatting", "RVE Text", QT_TRANSLATE_NOOP("mv::EditorActions", "Remove For&matting"), "Ctrl+\\", QT_TRANSLATE_NOOP("mv::EditorActions", "Remove Formatting"), {"edit-clear-all", "edit-clear"}},
};
// clang-format on
static_assert(std::size(kActions) == EditorActions::kActionCount);

// Commands that need the cursor inside a table; updateEnabledStates enables them only then.
// InsertTable is not here because it also works outside a table.
constexpr Action kTableActions[] = {Action::InsertRowsAbove,  Action::InsertRowsBelow,
                                    Action::InsertColumnLeft, Action::InsertColumnRight,
                                    Action::DeleteRows,       Action::DeleteColumns,
                                    Action::DeleteTable,      Action::MergeCells,
                                    Action::SplitCells,       Action::TableProperties};

// Tries the names in order and returns the first the icon theme has. For example RemoveFormatting
// asks for "edit-clear-all", then "edit-clear".
QIcon themeIcon(const ActionEntry& entry)
{
    // Rows that give one name leave the second element null through aggregate initialisation,
    // hence the null test.
    for (const char* name : entry.icons) {
        if (name && QIcon::hasThemeIcon(QLatin1String(name)))
            return QIcon::fromTheme(QLatin1String(name));
    }
    // A null icon: the action shows no picture.
    return {};
}

// Web pages and mail clients show JPEG, PNG and GIF everywhere; other pictures travel as PNG.
bool isMailPictureFormat(const QByteArray& format)
{
    // Compared with the lower-case format names QImageReader reports; both spellings of JPEG are
    // accepted.
    return format == "jpeg" || format == "jpg" || format == "png" || format == "gif";
}

// Returns a path in `folder` whose name does not exist yet, without creating the file. If
// "photo.png" and "photo (2).png" exist, it returns the path of "photo (3).png".
QString freeFileName(const QString& folder, const QString& baseName, const QString& suffix)
{
    const QDir dir(folder);
    QString name = baseName + QLatin1Char('.') + suffix;
    for (int i = 2; dir.exists(name); ++i)
        name = QStringLiteral("%1 (%2).%3").arg(baseName).arg(i).arg(suffix);
    // Joins the folder and the chosen name.
    return dir.filePath(name);
}

// A brush with Qt::NoBrush means the property is unset or cleared, so it maps to an invalid
// QColor, which the picker takes as "no colour".
QColor brushColour(const QBrush& brush)
{
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

} // namespace

// Every QAction and the alignment group are children of m_actionList, so they are deleted with
// this object and setEditor can find them with findChildren.
EditorActions::EditorActions(QObject* parent) : QObject(parent), m_actionList(new QObject(this))
{
    setObjectName(QStringLiteral("rvActionsResource"));
    m_actionList->setObjectName(QStringLiteral("ActionList1"));
    // Must come before connectActions, whose connections look up the actions through action().
    createActions();
    connectActions();
    // With no editor yet, this disables every action.
    updateStates();
}

// Detaching removes the actions from the editor and drops its signal connections before the
// actions are deleted.
EditorActions::~EditorActions()
{
    setEditor(nullptr);
}

// The shared message used when insertPicture or editPageBackground cannot read an image.
QString EditorActions::imageLoadErrorText()
{
    return tr("Error loading image file.\n\nPossible reasons:\n"
              "- the file has image in format which is not supported by this application;\n"
              "- the file does not contain an image;\n"
              "- the file is corrupted;\n"
              "- the file is opened and locked by another application.");
}

void EditorActions::createActions()
{
    auto* alignments = new QActionGroup(m_actionList);
    // Checking one alignment unchecks the other three, so updateFormatStates only has to check the
    // right one.
    alignments->setExclusive(true);
    for (const ActionEntry& entry : kActions) {
        auto* action = new QAction(tr(entry.caption), m_actionList);
        action->setObjectName(QLatin1String(entry.objectName));
        action->setProperty("Category", QLatin1String(entry.category));
        action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
        // The shortcut fires only while the widget the action is added to has the focus, or one of
        // its children does. setEditor adds the actions to the editor.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setToolTip(tr(entry.hint));
        action->setIcon(themeIcon(entry));
        action->setCheckable(entry.checkable);
        // Indexed by the enum value; action() reads the same slots.
        m_actions[size_t(entry.action)] = action;
    }
    for (Action alignment :
         {Action::AlignLeft, Action::AlignRight, Action::AlignCentre, Action::Justify})
        action(alignment)->setActionGroup(alignments);
}

// Three ways of wiring: onCursor edits through a cursor copy, onEditor calls a QTextEdit slot, and
// onSelf calls a member of this class that checks the editor itself.
void EditorActions::connectActions()
{
    // Each command runs on a copy of the editor's cursor, which then becomes the editor's
    // (with its selection and the format for the next typed text).
    auto onCursor = [this](Action which, auto operation) {
        // The context object `this` breaks the connection when EditorActions is destroyed; the
        // handler does nothing while no editor is set.
        connect(action(which), &QAction::triggered, this, [this, operation] {
            if (!m_editor)
                return;
            QTextCursor cursor = m_editor->textCursor();
            operation(cursor);
            // Without this the editor would keep its old cursor position and selection, although
            // the document edits done through the copy would still stand.
            m_editor->setTextCursor(cursor);
            // Refreshes the buttons at once from the result.
            updateStates();
        });
    };
    // The member pointer is captured by value, and each trigger calls it on whichever editor is
    // set at that moment.
    auto onEditor = [this](Action which, void (QTextEdit::*slot)()) {
        connect(action(which), &QAction::triggered, this, [this, slot] {
            if (m_editor)
                (m_editor->*slot)();
        });
    };
    auto onSelf = [this](Action which, void (EditorActions::*slot)()) {
        connect(action(which), &QAction::triggered, this, slot);
    };

    // Cut and Paste go through members: cut() emits aboutToCut first. Copy, SelectAll, Undo and
    // Redo call the editor directly.
    onSelf(Action::Cut, &EditorActions::cut);
    onEditor(Action::Copy, &QTextEdit::copy);
    onSelf(Action::Paste, &EditorActions::paste);
    onEditor(Action::SelectAll, &QTextEdit::selectAll);
    onEditor(Action::Undo, &QTextEdit::undo);
    onEditor(Action::Redo, &QTextEdit::redo);
    onSelf(Action::InsertPicture, &EditorActions::insertPicture);
    onCursor(Action::InsertHorizontalLine, [](QTextCursor& c) { insertHorizontalLine(c); });
    onSelf(Action::InsertHyperlink, &EditorActions::insertHyperlink);
    onCursor(Action::Bullets, [](QTextCursor& c) { toggleList(c, QTextListFormat::ListDisc); });
    onCursor(Action::Numbering,
             [](QTextCursor& c) { toggleList(c, QTextListFormat::ListDecimal); });
    onCursor(Action::AlignLeft, [](QTextCursor& c) { setParagraphAlignment(c, Qt::AlignLeft); });
    onCursor(Action::AlignRight, [](QTextCursor& c) { setParagraphAlignment(c, Qt::AlignRight); });
    onCursor(Action::AlignCentre,
             [](QTextCursor& c) { setParagraphAlignment(c, Qt::AlignHCenter); });
    onCursor(Action::Justify, [](QTextCursor& c) { setParagraphAlignment(c, Qt::AlignJustify); });
    onSelf(Action::InsertTable, &EditorActions::insertTable);
    onCursor(Action::InsertRowsAbove, [](QTextCursor& c) { insertRows(c, false); });
    onCursor(Action::InsertRowsBelow, [](QTextCursor& c) { insertRows(c, true); });
    onCursor(Action::InsertColumnLeft, [](QTextCursor& c) { insertColumns(c, false); });
    onCursor(Action::InsertColumnRight, [](QTextCursor& c) { insertColumns(c, true); });
    onCursor(Action::DeleteRows, [](QTextCursor& c) { deleteRows(c); });
    onCursor(Action::DeleteColumns, [](QTextCursor& c) { deleteColumns(c); });
    onCursor(Action::DeleteTable, [](QTextCursor& c) { deleteTable(c); });
    onCursor(Action::MergeCells, [](QTextCursor& c) { mergeCells(c); });
    onSelf(Action::SplitCells, &EditorActions::splitCells);
    onSelf(Action::TableProperties, &EditorActions::editTableProperties);
    // A checkable action has already toggled when triggered fires, so isChecked gives the new
    // state. Triggering Bold while unchecked therefore applies QFont::Bold.
    onCursor(Action::Bold, [this](QTextCursor& c) {
        QTextCharFormat format;
        format.setFontWeight(action(Action::Bold)->isChecked() ? QFont::Bold : QFont::Normal);
        mergeCharacterFormat(c, format);
    });
    onCursor(Action::Italic, [this](QTextCursor& c) {
        QTextCharFormat format;
        format.setFontItalic(action(Action::Italic)->isChecked());
        mergeCharacterFormat(c, format);
    });
    onCursor(Action::Underline, [this](QTextCursor& c) {
        QTextCharFormat format;
        format.setFontUnderline(action(Action::Underline)->isChecked());
        mergeCharacterFormat(c, format);
    });
    // Colours do not use onCursor: the picker chooses later and without blocking, and applyColour
    // makes the change when it does.
    for (Action colour :
         {Action::ParagraphColour, Action::TextColour, Action::TextBackgroundColour}) {
        connect(action(colour), &QAction::triggered, this, [this, colour] { pickColour(colour); });
    }
    onSelf(Action::Font, &EditorActions::chooseFont);
    onSelf(Action::PageBackground, &EditorActions::editPageBackground);
    onCursor(Action::RemoveFormatting, [](QTextCursor& c) { removeFormatting(c); });
}

void EditorActions::setEditor(QTextEdit* editor)
{
    // Drops the old editor's signal and clipboard connections so they no longer refresh these
    // actions.
    for (const QMetaObject::Connection& connection : m_editorConnections)
        disconnect(connection);
    m_editorConnections.clear();
    if (m_editor) {
        // Takes the actions off the old editor so its shortcuts stop firing them.
        for (QAction* each : m_actionList->findChildren<QAction*>())
            m_editor->removeAction(each);
    }
    m_editor = editor;
    if (m_editor) {
        // The shortcuts work while the editor has the focus, not in the address fields.
        for (QAction* each : m_actions)
            m_editor->addAction(each);
        connectEditor();
    }
    // The clipboard is asked here once per editor; after that, only clipboardChanged asks it.
    // Without an editor, paste is off.
    m_clipboardHoldsPaste = m_editor && m_editor->canPaste();
    // With a null editor this disables every action.
    updateStates();
}

void EditorActions::connectEditor()
{
    auto update = [this] { updateStates(); };
    // Every listed editor change triggers a full refresh. The connections are kept so setEditor
    // can drop them, and that includes the clipboard connection, which ends with the editor.
    m_editorConnections = {
        connect(m_editor, &QTextEdit::currentCharFormatChanged, this, update),
        connect(m_editor, &QTextEdit::cursorPositionChanged, this, update),
        connect(m_editor, &QTextEdit::selectionChanged, this, update),
        connect(m_editor, &QTextEdit::undoAvailable, this, update),
        connect(m_editor, &QTextEdit::redoAvailable, this, update),
        connect(m_editor, &QTextEdit::textChanged, this, update),
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
                &EditorActions::clipboardChanged),
    };
}

void EditorActions::updateStates()
{
    // Enabled states first, then the checked states that follow the cursor's format.
    updateEnabledStates();
    updateFormatStates();
}

// Each state is worked out first and set once: a state set twice would make every button
// repaint on every key.
void EditorActions::updateEnabledStates()
{
    std::array<bool, kActionCount> enabled;
    // The default is the editor's presence: with no editor, all actions are off, and with one,
    // every action not named below stays on.
    enabled.fill(m_editor != nullptr);
    if (m_editor) {
        const QTextCursor cursor = m_editor->textCursor();
        const bool selection = cursor.hasSelection();
        const bool inTable = cursor.currentTable() != nullptr;
        // Cut also needs a writable editor, while Copy only needs a selection.
        enabled[size_t(Action::Cut)] = selection && !m_editor->isReadOnly();
        enabled[size_t(Action::Copy)] = selection;
        enabled[size_t(Action::Paste)] = m_clipboardHoldsPaste && !m_editor->isReadOnly();
        enabled[size_t(Action::Undo)] = m_editor->document()->isUndoAvailable();
        enabled[size_t(Action::Redo)] = m_editor->document()->isRedoAvailable();
        for (Action each : kTableActions)
            enabled[size_t(each)] = inTable;
        // MergeCells is also in kTableActions; this line must follow that loop so the tighter test
        // wins.
        enabled[size_t(Action::MergeCells)] = inTable && canMergeCells(cursor);
    }
    // Both arrays hold kActionCount entries in the same enum order.
    for (size_t i = 0; i < m_actions.size(); ++i)
        m_actions[i]->setEnabled(enabled[i]);
}

// Asking the clipboard may wait for the program that owns it: it is asked when it changes, not
// on every key.
void EditorActions::clipboardChanged()
{
    // Without an editor nothing can be pasted.
    m_clipboardHoldsPaste = m_editor && m_editor->canPaste();
    // Only the enabled states depend on the clipboard, so the format states are left alone.
    updateEnabledStates();
}

void EditorActions::updateFormatStates()
{
    // Without an editor the checked states stay as they were; the actions are disabled anyway.
    if (!m_editor)
        return;
    const QTextCharFormat format = m_editor->currentCharFormat();
    // DemiBold and heavier weights count as bold; Medium and lighter do not.
    action(Action::Bold)->setChecked(format.fontWeight() > QFont::Medium);
    action(Action::Italic)->setChecked(format.fontItalic());
    action(Action::Underline)->setChecked(format.fontUnderline());

    // Only the horizontal bits are kept. The centre test comes first, then justify, then right or
    // trailing. Anything else, including plain leading alignment, shows as Align Left.
    const Qt::Alignment alignment = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    Action aligned = Action::AlignLeft;
    if (alignment & Qt::AlignHCenter)
        aligned = Action::AlignCentre;
    else if (alignment & Qt::AlignJustify)
        aligned = Action::Justify;
    else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        aligned = Action::AlignRight;
    // Setting one member of the exclusive group unchecks the others.
    action(aligned)->setChecked(true);

    // Outside a list the style is ListStyleUndefined, so neither list button is checked.
    const QTextList* list = m_editor->textCursor().currentList();
    const QTextListFormat::Style style =
        list ? list->format().style() : QTextListFormat::ListStyleUndefined;
    action(Action::Bullets)
        ->setChecked(style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                     style == QTextListFormat::ListSquare);
    // Any list that is not disc, circle or square counts as numbering, for example decimal or
    // roman. This relies on Bullets having been set just above.
    action(Action::Numbering)->setChecked(list && !action(Action::Bullets)->isChecked());
}

QWidget* EditorActions::dialogParent() const
{
    // The editor's top-level window, so dialogs and the picker stay with it; null without an
    // editor.
    return m_editor ? m_editor->window() : nullptr;
}

// Builds a new menu on each call from the shared actions, so it shows their current states; the
// menu belongs to `parent`.
QMenu* EditorActions::createContextMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("RVAPopupMenu1"));
    // Not an action: a line between groups.
    constexpr Action kSeparator = Action(-1);
    auto addAll = [this](QMenu* to, std::initializer_list<Action> actions) {
        for (Action each : actions) {
            if (each == kSeparator)
                to->addSeparator();
            else
                to->addAction(action(each));
        }
    };
    addAll(menu, {Action::Undo, Action::Redo, kSeparator, Action::Cut, Action::Copy, Action::Paste,
                  Action::SelectAll, kSeparator, Action::Font, Action::RemoveFormatting});

    QMenu* text = menu->addMenu(tr("&Text"));
    text->setObjectName(QStringLiteral("TextMenu"));
    addAll(text, {Action::Bold, Action::Italic, Action::Underline, kSeparator, Action::TextColour,
                  Action::TextBackgroundColour});
    QMenu* paragraph = menu->addMenu(tr("P&aragraph"));
    paragraph->setObjectName(QStringLiteral("ParagraphMenu"));
    addAll(paragraph,
           {Action::AlignLeft, Action::AlignCentre, Action::AlignRight, Action::Justify, kSeparator,
            Action::Bullets, Action::Numbering, kSeparator, Action::ParagraphColour});
    QMenu* insert = menu->addMenu(tr("&Insert"));
    insert->setObjectName(QStringLiteral("InsertMenu"));
    addAll(insert, {Action::InsertPicture, Action::InsertHorizontalLine, Action::InsertHyperlink,
                    Action::InsertTable});
    QMenu* table = menu->addMenu(tr("Ta&ble"));
    table->setObjectName(QStringLiteral("TableMenu"));
    addAll(table, {Action::InsertRowsAbove, Action::InsertRowsBelow, Action::InsertColumnLeft,
                   Action::InsertColumnRight, kSeparator, Action::DeleteRows, Action::DeleteColumns,
                   Action::DeleteTable, kSeparator, Action::MergeCells, Action::SplitCells,
                   kSeparator, Action::TableProperties});
    // Disables the whole Table submenu outside a table. TableProperties' enabled state equals
    // "cursor in a table" after updateEnabledStates.
    table->menuAction()->setEnabled(action(Action::TableProperties)->isEnabled());
    menu->addSeparator();
    menu->addAction(action(Action::PageBackground));
    return menu;
}

// The button under which pickColour opens the picker for this colour action; the picker falls back
// to the mouse pointer when it is null or hidden.
void EditorActions::setCallerButton(Action colourAction, QAbstractButton* button)
{
    m_callerButtons[size_t(colourAction)] = button;
}

QAbstractButton* EditorActions::callerButton(Action colourAction) const
{
    return m_callerButtons[size_t(colourAction)];
}

// Changes only the font family of the selection, or of the next typed text, through the same merge
// as the formatting commands.
void EditorActions::applyFontFamily(const QString& family)
{
    if (!m_editor)
        return;
    QTextCharFormat format;
    format.setFontFamilies({family});
    QTextCursor cursor = m_editor->textCursor();
    mergeCharacterFormat(cursor, format);
    m_editor->setTextCursor(cursor);
}

// Sets the size through the shared helper and gives the cursor back to the editor.
void EditorActions::applyFontPointSize(qreal pointSize)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    setFontPointSize(cursor, pointSize);
    m_editor->setTextCursor(cursor);
}

void EditorActions::cut()
{
    if (!m_editor)
        return;
    // Emitted before the cut, so a listener still finds the selection in the document.
    emit aboutToCut();
    m_editor->cut();
}

void EditorActions::paste()
{
    if (m_editor)
        m_editor->paste();
}

void EditorActions::insertPicture()
{
    if (!m_editor)
        return;
    // An empty name means the user cancelled.
    const QString file = askPictureFile(dialogParent(), tr("Insert Picture"));
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    // Taken before read(): it names the format the reader decoded, which decides below whether the
    // picture is kept as it is.
    const QByteArray format = reader.format();
    const QImage picture = reader.read();
    // A null image means the file could not be decoded; the user is told and nothing is inserted.
    if (picture.isNull()) {
        QMessageBox::warning(dialogParent(), tr("Error"), imageLoadErrorText());
        return;
    }
    QString name = file;
    // A picture in another format, say "scan.bmp", is saved as "<working folder>/scan.png", or
    // "scan (2).png" if that name is taken. With no working folder, or if saving fails, the
    // original file is referenced as it is.
    if (!isMailPictureFormat(format) && !m_workingFolder.isEmpty()) {
        const QString copy = freeFileName(m_workingFolder, QFileInfo(file).completeBaseName(),
                                          QStringLiteral("png"));
        if (picture.save(copy, "PNG"))
            name = copy;
    }
    // Registers the decoded image under the same name the document uses for it, so the editor
    // shows it without loading it again.
    m_editor->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextCursor cursor = m_editor->textCursor();
    mv::insertPicture(cursor, name);
    m_editor->setTextCursor(cursor);
    // Carries the name in the document: the PNG copy or the original path.
    emit pictureInserted(name);
}

void EditorActions::insertHyperlink()
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // With no selection, selectLinkAtCursor is given the chance to widen the cursor to the link
    // under it.
    if (!cursor.hasSelection())
        selectLinkAtCursor(cursor);
    QTextCursor first(cursor);
    // charFormat() reports the character before the position, so stepping one past the selection
    // start reads the first selected character. For a selection from 10 to 15 it reads position
    // 11, which is character 10.
    first.setPosition(cursor.selectionStart());
    if (cursor.hasSelection())
        first.movePosition(QTextCursor::NextCharacter);
    const QString selected = cursor.selectedText();
    LinkChoice initial{selected, first.charFormat().anchorHref()};
    // A selection with pictures or several paragraphs keeps its contents and becomes the link.
    initial.textEditable = !selected.contains(QChar::ObjectReplacementCharacter) &&
                           !selected.contains(QChar::ParagraphSeparator);
    const std::optional<LinkChoice> choice = askHyperlink(dialogParent(), initial);
    // The dialog is modal; the editor may have been detached while it ran.
    if (!choice || !m_editor)
        return;
    // When the text was not editable, the selection's own text is passed back unchanged.
    const QString text = initial.textEditable ? choice->text : selected;
    mv::insertHyperlink(cursor, text, completeLinkTarget(choice->target));
    m_editor->setTextCursor(cursor);
    updateStates();
}

void EditorActions::insertTable()
{
    if (!m_editor)
        return;
    const std::optional<NewTable> shape = askNewTable(dialogParent());
    if (!shape || !m_editor)
        return;
    // Only the border comes from the dialog; the rest of the look keeps TableLook's defaults.
    TableLook look;
    look.border = shape->border;
    QTextCursor cursor = m_editor->textCursor();
    mv::insertTable(cursor, shape->rows, shape->columns, look);
    m_editor->setTextCursor(cursor);
    updateStates();
}

void EditorActions::splitCells()
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(cursor.position());
    const bool merged = cell.rowSpan() > 1 || cell.columnSpan() > 1;
    // A merged cell suggests its own span: a cell spanning 3 columns and 2 rows opens the dialog
    // at width 3, height 2. A plain cell suggests 2 columns in 1 row.
    const QSize initial = merged ? QSize(cell.columnSpan(), cell.rowSpan()) : QSize(2, 1);
    const std::optional<QSize> split = askCellSplit(dialogParent(), initial);
    if (!split || !m_editor)
        return;
    // The cursor is read again, since the editor's cursor may have moved while the dialog was
    // open.
    cursor = m_editor->textCursor();
    // The helper takes rows then columns, so height comes before width.
    splitCell(cursor, split->height(), split->width());
    m_editor->setTextCursor(cursor);
    updateStates();
}

void EditorActions::editTableProperties()
{
    if (!m_editor || !m_editor->textCursor().currentTable())
        return;
    const std::optional<TableLook> look =
        askTableLook(dialogParent(), tableLook(m_editor->textCursor()));
    if (!look || !m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    setTableLook(cursor, *look);
    m_editor->setTextCursor(cursor);
}

void EditorActions::chooseFont()
{
    if (!m_editor)
        return;
    const QTextCharFormat current = m_editor->currentCharFormat();
    // Properties the format leaves unset are filled from the document's default font, so the
    // dialog shows the font actually in use.
    const QFont font = current.font().resolve(m_editor->document()->defaultFont());
    QFontDialog dialog(font, dialogParent());
    dialog.setObjectName(QStringLiteral("FontDialog"));
    if (dialog.exec() != QDialog::Accepted || !m_editor)
        return;
    const QFont chosen = dialog.selectedFont();
    // Only family, weight, italic, underline and strike-out are merged; the size is set separately
    // below.
    QTextCharFormat format;
    format.setFontFamilies({chosen.family()});
    format.setFontWeight(chosen.weight());
    format.setFontItalic(chosen.italic());
    format.setFontUnderline(chosen.underline());
    format.setFontStrikeOut(chosen.strikeOut());
    QTextCursor cursor = m_editor->textCursor();
    // The merge and the size change form one undo step.
    cursor.beginEditBlock();
    mergeCharacterFormat(cursor, format);
    // pointSizeF() is -1 for a font sized in pixels; the size is then left unchanged.
    if (chosen.pointSizeF() > 0)
        setFontPointSize(cursor, chosen.pointSizeF());
    cursor.endEditBlock();
    m_editor->setTextCursor(cursor);
    updateStates();
}

void EditorActions::editPageBackground()
{
    if (!m_editor)
        return;
    QTextDocument* document = m_editor->document();
    const PageBackground current = documentPageBackground(*document);
    const std::optional<PageBackgroundChoice> choice =
        askPageBackground(dialogParent(), {current.colour, current.picture});
    if (!choice || !m_editor)
        return;
    QImage picture;
    // An empty path means no picture, and a null QImage is passed on.
    if (!choice->picture.isEmpty()) {
        picture = QImageReader(choice->picture).read();
        // An unreadable picture stops the whole change, so the colour is not applied either.
        if (picture.isNull()) {
            QMessageBox::warning(dialogParent(), tr("Error"), imageLoadErrorText());
            return;
        }
    }
    setDocumentPageBackground(*document, {choice->colour, choice->picture}, picture);
}

void EditorActions::pickColour(Action which)
{
    if (!m_editor)
        return;
    // Stays invalid when the property is unset, which the picker shows as no colour.
    QColor current;
    //: the colour picker's button that takes the colour away
    QString none = tr("No Color");
    // Text colour reads the character foreground, text background reads the character background,
    // and paragraph colour reads the block background. Only text colour labels its no-colour
    // button "Automatic".
    if (which == Action::TextColour) {
        current = brushColour(m_editor->currentCharFormat().foreground());
        //: the colour picker's button for the text's usual colour
        none = tr("Automatic");
    } else if (which == Action::TextBackgroundColour) {
        current = brushColour(m_editor->currentCharFormat().background());
    } else {
        current = brushColour(m_editor->textCursor().blockFormat().background());
    }
    // Parented to the editor's window; the picker deletes itself when it closes.
    auto* picker = new ColourPicker(none, current, dialogParent());
    QAction* colourAction = action(which);
    // The choice is applied later, to the editor's cursor as it is at that moment.
    connect(picker, &ColourPicker::colourChosen, this,
            [this, which](const QColor& colour) { applyColour(which, colour); });
    connect(picker, &ColourPicker::closed, this,
            [this, colourAction] { emit colourPickerHidden(colourAction); });
    // The shown and hidden signals carry the action, so a toolbar can keep its button pressed
    // while the picker is open.
    emit colourPickerShown(colourAction);
    QAbstractButton* caller = callerButton(which);
    // Opens below the caller button's bottom-left corner; without a visible button, as from the
    // context menu, it opens at the mouse pointer.
    const QPoint at = caller && caller->isVisible()
                          ? caller->mapToGlobal(QPoint(0, caller->height()))
                          : QCursor::pos();
    picker->popUp(at);
}

void EditorActions::applyColour(Action which, const QColor& colour)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (which == Action::ParagraphColour) {
        // The colour is passed on even when invalid.
        setParagraphBackground(cursor, colour);
    } else {
        // TextColour sets the foreground brush; TextBackgroundColour sets the background brush.
        const int property = which == Action::TextColour ? QTextFormat::ForegroundBrush
                                                         : QTextFormat::BackgroundBrush;
        // A valid colour is merged as a solid brush. An invalid one clears the property, so the
        // text goes back to the colour it would have without it.
        if (colour.isValid()) {
            QTextCharFormat format;
            format.setProperty(property, QBrush(colour));
            mergeCharacterFormat(cursor, format);
        } else {
            clearCharacterProperty(cursor, property);
        }
    }
    // Gives the edited cursor back to the editor, then refreshes the buttons.
    m_editor->setTextCursor(cursor);
    updateStates();
}

} // namespace mv
