#pragma once

#include "composer/FormatBar.h"
#include "composer/core/DraftStore.h"
#include "editor/EditorActions.h"
#include "editor/spelling/SpellChecker.h"
#include "hostlink/GuardedEvents.h"
#include "hostlink/HostItemList.h"
#include "mail/smtp/SmtpTransport.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "platform/Result.h"
#include "settings/ComposerFolder.h"
#include "settings/MailSettings.h"
#include "settings/PluginSettings.h"
#include "templates/TemplateItem.h"
#include "widgets/PhotoGrid.h"

#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCloseEvent;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;
class QStatusBar;
class QKeyEvent;
class QMenu;
class QTextCursor;
class QTextEdit;
class QTimer;

namespace mv {

class EdgePanel;
class HostWindowLink;
class LineEditSpelling;
class SpellHighlighter;
class MailMessage;
class MessageEditor;
class PictureButton;
class ResizeDialog;
class SendProgressDialog;
struct MailMessageInput;
struct MessageBody;
class TemplateListDelegate;

// The composer: the modal window in which the user writes one HTML e-mail around the host's
// photos. One instance lives for one run of the plug-in; its creation steps run in the
// constructor and its destruction steps in the destructor, whether or not it was ever shown.
//
// Every control carries its designed name as object name ("bSend", "Panel10", "mb2"); tests, the
// host's screenshots and accessibility tools find controls by it. Closing (Escape from any
// control, "Exit", the close box) only hides the window; the owner destroys it.
//
// The work of each area lives in a file of its own, with the state it owns listed below under
// the same heading: ComposerWindowLayout.cpp (the controls), ComposerWindowCommands.cpp (menus,
// view toggles, keys), ComposerWindowHost.cpp (the host window), ComposerWindowAddressFields.cpp,
// ComposerWindowPhotos.cpp, ComposerWindowTemplates.cpp, ComposerWindowEditor.cpp,
// ComposerWindowSend.cpp and ComposerWindowMail.cpp.
class ComposerWindow : public GuardedEvents<QMainWindow>
{
    Q_OBJECT
    // The window tests' view of the state below (tests/composer/ComposerWindowTestAccess.h).
    friend struct ComposerWindowTestAccess;

  public:
    explicit ComposerWindow(QWidget* parent = nullptr);
    // With the run's editor action module ("rvActionsResource"), made before the composer so
    // that the format bar and the context menu are bound to it; the composer frees it. A
    // composer made without one makes its own.
    explicit ComposerWindow(std::unique_ptr<EditorActions> editorActions,
                            QWidget* parent = nullptr);
    ~ComposerWindow() override;

    // The host window the composer belongs to (0: none). The composer becomes its transient
    // child (a window of this process becomes its parent), opens centred on it, and is
    // minimised and restored together with it. Set it before the composer is shown or its
    // window id is taken.
    void setHostWindow(uintptr_t window);
    uintptr_t hostWindow() const { return m_hostWindow; }

    // The host's lists for this run, filled by the entry point: every item the host offers in
    // strip order, and the items selected in the host.
    HostItemList& hostItems() { return m_hostItems; }
    HostItemList& selectedHostItems() { return m_selectedHostItems; }

    // The photo strip gets one row per host item.
    void setPhotoRowCount(int count);

    const QString& workingFolder() const { return m_folders.WorkingFolder; }
    // Why the composer cannot be used (its working folder was refused), or empty. The run then
    // shows this instead of the window.
    const QString& unusableReason() const { return m_unusableReason; }
    const QString& userDataFolder() const { return m_folders.UserDataFolder; }
    const QString& settingsFolder() const { return m_folders.SettingsFolder; }
    const QString& moduleFolder() const { return m_folders.ModuleFolder; }

    // The pictures placed in the message, in order of placing: each one's full path and the host
    // item it came from (-1: none, such as a pasted bitmap).
    const QStringList& placedFiles() const { return m_placedFiles; }
    const QList<int>& placedItemIds() const { return m_placedItemIds; }

    // Editor margins of 5 pixels and no background picture; used when a template is applied.
    void resetEditorPage();

    void setVisible(bool visible) override;

  protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // --- Lifecycle (ComposerWindow.cpp) ---------------------------------------------------
    void runCreationSteps();
    void runDestructionSteps();
    void runFirstActivation();
    void clearRunLists();

    std::unique_ptr<SettingsManager> m_settingsStore;
    PluginFolders m_folders; // WorkingFolder: this composer's own folder inside the working folder
    std::optional<ComposerFolder> m_ownFolder; // locked while the composer lives
    QString m_workingFolderBase;               // the working folder that holds m_ownFolder
    QString m_unusableReason;
    bool m_firstActivationPending = true;

    // --- Controls (ComposerWindowLayout.cpp) ----------------------------------------------
    void setupWindow();
    void setupToolBar();
    void setupAddressArea();
    void setupSidePanels();
    void setupEditor();
    void setupStatusBar();
    PictureButton* addToolButton(const char* name, QSize size, const QStringList& pictures,
                                 const char* hint);
    QComboBox* addAddressField(const char* name);
    QLabel* addAddressLabel(const char* name, const char* caption);
    QLabel* addHeaderLabel(QWidget* panel, const char* name, const char* caption);
    int addressFieldHeight() const;
    void fitAddressAreaToFields();
    void layOutAddressFields();

    EdgePanel* m_toolBar = nullptr;             // "CoolBar1"
    PictureButton* m_sendButton = nullptr;      // "bSend"
    PictureButton* m_settingsButton = nullptr;  // "bSettings"
    PictureButton* m_templatesToggle = nullptr; // "bViewTemplates"
    PictureButton* m_photosToggle = nullptr;    // "bViewPhotos"
    QFrame* m_addressArea = nullptr;            // "Panel1"
    QFrame* m_addressLabels = nullptr;          // "Panel2"
    QFrame* m_addressFields = nullptr;          // "StampPanel"
    QLabel* m_toLabel = nullptr;                // "lbTo"
    QLabel* m_ccLabel = nullptr;                // "lbCC"
    QLabel* m_subjectLabel = nullptr;           // "lbSubject"
    QComboBox* m_toField = nullptr;             // "cbTo"
    QComboBox* m_ccField = nullptr;             // "cbCC"
    QComboBox* m_subjectField = nullptr;        // "cbSubject"
    FormatBar* m_formatBar = nullptr;           // "Panel6"
    QFrame* m_templatePanel = nullptr;          // "Panel11"
    QListWidget* m_templateList = nullptr;      // "LBTemplateList"
    QFrame* m_photoPanel = nullptr;             // "Panel10"
    PhotoGrid* m_photoStrip = nullptr;          // "PhotosList"
    MessageEditor* m_editor = nullptr;          // "WYSIWYGEditor"
    QStatusBar* m_statusBar = nullptr;          // "sbInfo"
    QLabel* m_messageSizeLabel = nullptr;       // "sbInfoPanel0", the status bar's one panel

    // --- Menus, view toggles and keys (ComposerWindowCommands.cpp) ------------------------
    void setupMenus();
    void setupViewToggles();
    void openFirstMenu();
    bool handleWindowKey(int key);

    QAction* m_sendMailAction = nullptr;      // "SendMailvane1"
    QAction* m_exitAction = nullptr;          // "Exit1"
    QAction* m_showTemplatesAction = nullptr; // "mb1", also drives "bViewTemplates"
    QAction* m_showPhotosAction = nullptr;    // "mb2", also drives "bViewPhotos"
    QAction* m_aboutAction = nullptr;         // "AboutMailvane1"

    // --- The host window (ComposerWindowHost.cpp) -----------------------------------------
    void placeOnScreen();
    void windowStateChanged();

    uintptr_t m_hostWindow = 0;
    HostItemList m_hostItems;         // IdList
    HostItemList m_selectedHostItems; // SelItemsList
    std::unique_ptr<HostWindowLink> m_hostLink;
    bool m_placed = false;
    bool m_minimized = false;

    // --- Address and subject fields (ComposerWindowAddressFields.cpp) ---------------------
    void loadHistory();
    void saveHistory();
    void rememberFieldText(QComboBox* field);
    bool handleFieldKey(QComboBox* field, int key);
    void completeFieldText(QComboBox* field, const QString& typed);
    QComboBox* addressFieldOf(QObject* watched) const;

    bool m_completionUpdating = false;   // a completion is rewriting a field's text
    bool m_completionSuppressed = false; // Delete or Backspace: do not complete the next change
    // What this window remembered, in order, so that saving merges with other windows' history.
    QStringList m_rememberedRecipients;
    QStringList m_rememberedSubjects;

    // --- Photo strip, resize dialog and message size (ComposerWindowPhotos.cpp) -----------
    void createThumbnailCache();
    void releaseThumbnailCache();
    void drawPhotoCell(QPainter* painter, int column, int row, const QRect& rect,
                       PhotoGrid::CellState state);
    QImage thumbnailForRow(int row);
    QImage fetchThumbnail(int row);
    int thumbnailCellSize() const;
    void evictThumbnails();
    void listenForThumbnails();
    void thumbnailReady(int32_t id);
    static void thumbnailReadyHandler(void* context, int32_t id, int32_t cellSize);
    void stripMouseDown(const QPoint& pos);
    void stripMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        const QPoint& pos);
    void dragPhotoFromStrip();
    bool takeFileDrop(const QList<QUrl>& urls);
    void placeDraggedPhoto(const HostItemRecord& record);
    bool insertPhotoFile(const QString& path, int hostItemId);
    void prepareResizeDialog();
    void prepareResizeForSelectedPhotos();
    void runResizeDialog();
    void releaseResizeDialog();
    void pasteBitmap(const QImage& bitmap);
    void updateMessageSize();
    qint64 messageSizeLimit();

    struct CachedThumbnail
    {
        int row;
        QImage image;
    };
    std::vector<CachedThumbnail> m_thumbnailCache; // ThumbnailCache: the rows on screen only
    // Items the host said are ready: its next answer for them is final, even an empty one.
    QSet<int32_t> m_readyThumbnails;
    // The host's _SetThumbnailReadyHandler once the strip listens, to stop listening with.
    MvSetThumbnailReadyHandlerFn m_thumbnailListener = nullptr;
    bool m_stripPressed = false;
    QPoint m_stripPressPoint;
    // The photo being dragged out of the strip while the drag runs, to know it when it is
    // dropped on the editor.
    bool m_stripDragRunning = false;
    HostItemRecord m_draggedItem{};
    QList<QUrl> m_draggedUrls;
    bool m_insertingPhotoFile = false; // InsertingPhotoFile
    QStringList m_placedFiles;         // PlacedFiles: the full path of each picture in the message
    QList<int> m_placedItemIds;        // PlacedItemIds: the host item of each, -1 for none
    ResizeDialog* m_resizeDialog = nullptr;

    // --- Template catalogue and applying a template (ComposerWindowTemplates.cpp) ---------
  public:
    // What applying a template changes beside the document, kept with each template change on
    // the document's undo stack so that Undo and Redo bring it back with the text.
    struct TemplateState
    {
        int entry = -1; // the entry of m_templateList applied last; -1: none
        QStringList placedFiles;
        QList<int> placedItemIds;
        QStringList templateFiles;
        QStringList templateSource;
        QSet<QString> designPictureNames;
    };
    TemplateState templateState() const;
    void restoreTemplateState(const TemplateState& state);

  private:
    void setupTemplateList();
    bool handleTemplateListKey(QKeyEvent* key);
    void buildTemplateCatalogue();
    void applyTemplate(int index);
    void applyPackage(const TemplateItem& item, QTextCursor& cursor);
    void applyBlank(QTextCursor& cursor, bool movePhotos);
    void loadDesign(const QString& designPath, bool imageBlockMode, QTextCursor& cursor);
    void selectTemplateEntry(int entry);
    QString namePlacedPictures(const QString& html, const QStringList& placeholders);
    void rememberDesignPictures();
    QImage designPicture(const QString& name);
    void releaseTemplateListPictures();
    void removeTemplateFiles();
    void closeXmlReader();
    void releaseTemplateItems();

    QList<TemplateItem> m_templateItems; // the record of each entry of m_templateList, in order
    TemplateListDelegate* m_templateListPainter = nullptr;
    QStringList m_templateFiles;  // TemplateFiles: entries of the package last applied
    QStringList m_templateSource; // TemplateSource: the design being expanded
    // The pictures the design last loaded names itself (not the placed photos): looked up in the
    // working folder only, whatever they say.
    QSet<QString> m_designPictureNames;
    int m_appliedTemplate = -1;     // the entry applied last, whose files are unpacked
    bool m_loadingTemplate = false; // LoadingTemplate: a design is being loaded into the editor
    bool m_clearingMessage = false; // ClearingMessage: the editor is being emptied

    // --- Editor actions and font controls (ComposerWindowEditor.cpp) ----------------------
    friend class ComposerEditorTest;

    void createEditorActions();
    void configureEditor();
    void bindFormatBar();
    void connectFontControls();
    void bindColourActions();
    void syncFontControls();
    void setupSpellChecking();
    void releaseEditorActions();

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
    QMenu* createEditorMenu(const QTextCursor& at);
    void colourPickerShown(QAction* action);
    void colourPickerHidden(QAction* action);

    std::unique_ptr<EditorActions> m_editorActions; // rvActionsResource
    std::unique_ptr<SpellChecker> m_spellChecker;   // null: no dictionary, spelling is off
    SpellHighlighter* m_spellHighlighter = nullptr;
    LineEditSpelling* m_subjectSpelling = nullptr;
    QString m_selectedPictureName;      // SelectedPictureName
    bool m_pictureSelected = false;     // PictureSelected
    bool m_fontControlsSyncing = false; // FontControlsSyncing

    // --- Sending (ComposerWindowSend.cpp), the discard question (ComposerWindowCommands.cpp) --
    void sendMail();
    QString messageHtml() const;
    Result<MessageBody> exportMessageBody();
    Status deliverWithProgress(MailMessage& message);
    void rememberSizeLimit();
    enum class FitAnswer
    {
        Declined, // not asked (nothing to make smaller) or No: the message goes as it is
        Fitted,   // built again with smaller photos
        Failed,   // a failure was shown; nothing is sent
    };
    FitAnswer fitPhotosToLimit(qint64 limit, MailMessageInput& input,
                               Result<MailMessage>& built);
    bool scalePlacedPhoto(qsizetype index, int longEdge, int quality);
    void showSendError(const QString& text);
    bool holdsUnsentMessage() const;
    bool confirmDiscard();

    SmtpTransport m_transport;                      // SMTPSender, configured anew for every send
    SendProgressDialog* m_progressWindow = nullptr; // ProgressWindow: shown while a send runs
    QString m_sentDocument; // the editor's document as last sent; empty: nothing sent
    // Places pictures and changes the account directly, as the photo strip and the settings
    // dialog do.
    friend class TestComposerSend;

    // --- Drafts (ComposerWindowDrafts.cpp) -------------------------------------------------
    void setupDrafts();
    void scheduleDraft();
    void saveDraft();
    void removeDraft();
    void offerDrafts();
    void restoreDraft(const Draft& draft, std::optional<ComposerFolder> folder);

    std::optional<DraftStore> m_drafts; // none: the drafts folder was refused, no drafts
    QTimer* m_draftTimer = nullptr;     // a save a few seconds after the last change
    bool m_restoringDraft = false;

    // --- The mail settings (ComposerWindowMail.cpp) ---------------------------------------
    void editMailSettings();
    void releaseServerList();

    MailSettings m_mailSettings;
    // The server's limit of a message as sent (MessageSizeLimit.h) and the "host:port" it was
    // looked up for; -1 until looked up again.
    qint64 m_messageSizeLimit = -1;
    QString m_messageSizeLimitServer;
    ServerCatalogue m_serverCatalogue; // ServerList: built when the settings are first opened
};

} // namespace mv
