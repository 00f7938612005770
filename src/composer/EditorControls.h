#pragma once

#include "editor/EditorActions.h"
#include "editor/spelling/SpellChecker.h"
#include "settings/PluginSettings.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QMenu;
class QTextCursor;
class QWidget;

namespace mv {

class FormatBar;
class LineEditSpelling;
class MessageEditor;
class PlacedPictures;
class SpellHighlighter;

// The message editor's controls ("WYSIWYGEditor"): its action module bound to the format bar
// and the context menu, the font lists that follow the caret, the keys that complete links and
// forget deleted pictures, the bookkeeping of pictures the editor inserts itself, links
// followed, and spelling in the editor and the subject.
class EditorControls : public QObject
{
    Q_OBJECT

  public:
    // The window is the parent of the boxes; the run's action module ("rvActionsResource"), or
    // none for one of its own. The folders are the composer's.
    EditorControls(QWidget* window, MessageEditor* editor, FormatBar* formatBar, QComboBox* subject,
                   PlacedPictures* placed, const PluginFolders* folders,
                   std::unique_ptr<EditorActions> editorActions);
    ~EditorControls() override;

    // Creation: the colour buttons, the font lists at the caret, and spelling with the words the
    // user added in the user data folder.
    void open(const QString& userDataFolder);
    // Destruction: spelling and the action module go, and the editor makes no more menus.
    void release();

    EditorActions& actions() { return *m_editorActions; }
    // The spelling checker; null when no dictionary of the desktop's language is installed.
    const SpellChecker* spellChecker() const { return m_spellChecker.get(); }
    // SelectedPictureName: the picture at the start of the selection, or just after the caret.
    const QString& selectedPictureName() const { return m_selectedPictureName; }
    // RVAPopupMenu1, with the spelling of the word at `at` first.
    QMenu* createMenu(const QTextCursor& at);

  private:
    void configureEditor();
    void bindFormatBar();
    void connectFontControls();
    void bindColourActions();
    void syncFontControls();
    void setupSpellChecking(const QString& userDataFolder);
    void fontNameChosen(bool leaving); // cmbFontClick
    void fontSizeChosen(bool leaving); // cmbFontSizeClick
    void listFontSizes(const QString& family);
    bool handleEditorKey(QKeyEvent* key); // WYSIWYGEditorKeyDown
    void completeTypedAddress();
    void followLink(const QString& target); // WYSIWYGEditorJump
    void editorSelectionChanged();          // WYSIWYGEditorSelect
    void forgetSelectedPicture();           // ForgetSelectedPicture
    void forgetPictures(const QStringList& names);
    void recordInsertedPictures(const QStringList& names); // WYSIWYGEditorItemAction
    bool acceptPastedPicture(const QString& name) const;
    void colourPickerShown(QAction* action);
    void colourPickerHidden(QAction* action);

    QWidget* m_window;
    MessageEditor* m_editor;
    FormatBar* m_formatBar;
    QComboBox* m_subjectField;
    PlacedPictures* m_placed;
    const PluginFolders* m_folders;
    std::unique_ptr<EditorActions> m_editorActions; // rvActionsResource
    std::unique_ptr<SpellChecker> m_spellChecker;   // null: no dictionary, spelling is off
    SpellHighlighter* m_spellHighlighter = nullptr;
    LineEditSpelling* m_subjectSpelling = nullptr;
    QString m_selectedPictureName;      // SelectedPictureName
    bool m_pictureSelected = false;     // PictureSelected
    bool m_fontControlsSyncing = false; // FontControlsSyncing
};

} // namespace mv
