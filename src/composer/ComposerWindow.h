#pragma once

#include "composer/ComposerControls.h"
#include "composer/HostTie.h"
#include "composer/core/DraftStore.h"
#include "editor/EditorActions.h"
#include "hostlink/GuardedEvents.h"
#include "hostlink/HostItemList.h"
#include "platform/Result.h"
#include "settings/ComposerFolder.h"
#include "settings/PluginSettings.h"
#include "widgets/PhotoGrid.h"

#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QStatusBar;

namespace mv {

class AddressFields;
class EdgePanel;
class EditorControls;
class MessageDrafts;
class MessageSender;
class PictureButton;
class PhotoPlacer;
class PhotoStrip;
class PlacedPictures;
class TemplateApplier;

// The composer: the modal window in which the user writes one HTML e-mail around the host's
// photos. One instance lives for one run of the plug-in; its creation steps run in the
// constructor and its destruction steps in the destructor, whether or not it was ever shown.
//
// Every control carries its designed name as object name ("bSend", "Panel10", "mb2"); tests, the
// host's screenshots and accessibility tools find controls by it. Closing (Escape from any
// control, "Exit", the close box) only hides the window; the owner destroys it.
//
// The window holds the controls and ties together the objects that do the work: the placed
// pictures (PlacedPictures), placing photos (PhotoPlacer), the photo strip (PhotoStrip), the
// address fields (AddressFields), the editor's controls (EditorControls), the templates
// (TemplateApplier), sending (MessageSender) and drafts (MessageDrafts). The work of each of its
// own areas lives in a file of its own, with the state it owns listed below under the same heading.
class ComposerWindow : public GuardedEvents<QMainWindow>
{
    Q_OBJECT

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
    uintptr_t hostWindow() const { return m_host.window(); }

    // The host's lists for this run, filled by the entry point: every item the host offers in
    // strip order, and the items selected in the host.
    HostItemList& hostItems() { return m_host.items(); }
    HostItemList& selectedHostItems() { return m_host.selectedItems(); }

    // The photo strip gets one row per host item.
    void setPhotoRowCount(int count);

    const QString& workingFolder() const { return m_folders.WorkingFolder; }
    // Why the composer cannot be used (its working folder was refused), or empty. The run then
    // shows this instead of the window.
    const QString& unusableReason() const { return m_unusableReason; }
    const QString& userDataFolder() const { return m_folders.UserDataFolder; }
    const QString& settingsFolder() const { return m_folders.SettingsFolder; }
    const QString& moduleFolder() const { return m_folders.ModuleFolder; }

    // The pictures placed in the message, the templates, sending, and the address fields.
    PlacedPictures& placedPictures() { return *m_placedPictures; }
    TemplateApplier& templates() { return *m_templates; }
    MessageSender& sender() { return *m_sender; }
    AddressFields& addressFields() { return *m_addresses; }
    EditorControls& editorControls() { return *m_editing; }

    // Places an image file in the editor at the caret, named by its full path, and records it
    // with the host item it came from (-1: none). False, after telling the user, when the file
    // cannot be read as a picture.
    bool placePhotoFile(const QString& path, int hostItemId = -1);

    // Writes the draft of the message now (it is written a few seconds after each change).
    void saveDraft();
    // Takes a draft's message back, as after a crash whose composer folder is gone: the message
    // moves into this composer's folder.
    void takeBackDraft(const Draft& draft);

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
    void setupWindow(std::unique_ptr<EditorActions> editorActions);
    void setupToolBar();
    void setupAddressArea();
    void setupSidePanels();
    void setupEditor();
    void setupStatusBar();
    void fitAddressAreaToFields();
    void layOutAddressFields();

    ComposerControls m_controls;

    // --- Menus, view toggles and keys (ComposerWindowCommands.cpp) ------------------------
    void setupMenus();
    void setupViewToggles();
    void openFirstMenu();
    bool handleWindowKey(int key);

    // --- The host window (ComposerWindowHost.cpp) -----------------------------------------
    void placeOnScreen();

    HostTie m_host{this};
    bool m_placed = false;

    // --- The objects that do the work (ComposerWindow.cpp) ---------------------------------
    void createParts(std::unique_ptr<EditorActions> editorActions);
    void saveHistory();
    void updateMessageSize();

    PlacedPictures* m_placedPictures = nullptr;
    PhotoStrip* m_strip = nullptr;
    AddressFields* m_addresses = nullptr;
    EditorControls* m_editing = nullptr;
    TemplateApplier* m_templates = nullptr;
    MessageSender* m_sender = nullptr;
    MessageDrafts* m_drafts = nullptr;
    PhotoPlacer* m_placer = nullptr;

    // --- Sending and the discard question (ComposerWindowCommands.cpp) ---------------------
    void connectSending();
    bool holdsUnsentMessage() const;
    bool confirmDiscard();

    QString m_sentDocument; // the editor's document as last sent; empty: nothing sent
};

} // namespace mv
