#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextEdit>

#include <array>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace mv {

// The editing commands of the message editor ("rvActionsResource"): one QAction per command in
// the action list "ActionList1", in the order of the Action enum, each working on Qt's rich-text
// document of the editor it is given. The format bar's buttons, the editor's context menu
// ("RVAPopupMenu1") and the keyboard all go through these actions, so a button, its menu item
// and its shortcut always agree. The actions' checked and enabled states follow the editor: its
// caret, selection, undo stack and the clipboard.
//
// The module is created for one run before the composer and freed with it; without an editor
// every action is disabled.
class EditorActions : public QObject
{
    Q_OBJECT

  public:
    // In list order.
    enum class Action
    {
        Cut,
        Copy,
        Paste,
        SelectAll,
        Undo,
        Redo,
        InsertPicture,
        InsertHorizontalLine,
        InsertHyperlink,
        Bullets,
        Numbering,
        AlignLeft,
        AlignRight,
        AlignCentre,
        Justify,
        ParagraphColour,
        InsertTable,
        InsertRowsAbove,
        InsertRowsBelow,
        InsertColumnLeft,
        InsertColumnRight,
        DeleteRows,
        DeleteColumns,
        DeleteTable,
        MergeCells,
        SplitCells,
        TableProperties,
        Bold,
        Italic,
        Underline,
        TextColour,
        TextBackgroundColour,
        Font,
        PageBackground,
        RemoveFormatting,
    };
    static constexpr int kActionCount = int(Action::RemoveFormatting) + 1;

    explicit EditorActions(QObject* parent = nullptr);
    ~EditorActions() override;

    QAction* action(Action which) const { return m_actions[size_t(which)]; }
    // "ActionList1", the parent of the actions.
    QObject* actionList() const { return m_actionList; }

    // The editor the actions work on (null: none, every action disabled).
    void setEditor(QTextEdit* editor);
    QTextEdit* editor() const { return m_editor; }

    // The context menu ("RVAPopupMenu1") built from the actions; the caller owns it.
    QMenu* createContextMenu(QWidget* parent) const;

    // The button a colour action's picker opens below; the picker opens at the mouse pointer
    // for an action without one.
    void setCallerButton(Action colourAction, QAbstractButton* button);
    QAbstractButton* callerButton(Action colourAction) const;

    // The font command without its dialog, limited to one property: applied to the selection,
    // or without one to what is typed next at the caret.
    void applyFontFamily(const QString& family);
    void applyFontPointSize(qreal pointSize);

    // Where a picture in a format that mail clients do not show (BMP, TIFF, ...) is converted
    // to PNG before it is inserted; empty: such pictures are inserted as they are.
    void setWorkingFolder(const QString& folder) { m_workingFolder = folder; }

    // The message of a picture that cannot be loaded, as the editor shows it.
    static QString imageLoadErrorText();

  signals:
    // A colour picker opened or closed for one of the three colour actions.
    void colourPickerShown(QAction* action);
    void colourPickerHidden(QAction* action);
    // The cut command is about to remove the selection.
    void aboutToCut();
    // The picture command inserted a picture named `name` (its file path).
    void pictureInserted(const QString& name);

  private:
    void createActions();
    void connectActions();
    void connectEditor();
    void updateStates();
    void updateEnabledStates();
    void updateFormatStates();
    void clipboardChanged();
    QWidget* dialogParent() const;

    void cut();
    void paste();
    void insertPicture();
    void insertHyperlink();
    void insertTable();
    void splitCells();
    void editTableProperties();
    void chooseFont();
    void editPageBackground();
    void pickColour(Action which);
    void applyColour(Action which, const QColor& colour);

    QObject* m_actionList;
    std::array<QAction*, kActionCount> m_actions{};
    std::array<QPointer<QAbstractButton>, kActionCount> m_callerButtons{};
    QPointer<QTextEdit> m_editor;
    QList<QMetaObject::Connection> m_editorConnections;
    QString m_workingFolder;
    bool m_clipboardHoldsPaste = false;
};

} // namespace mv
