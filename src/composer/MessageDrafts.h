#pragma once

#include "composer/core/DraftStore.h"
#include "settings/ComposerFolder.h"
#include "settings/PluginSettings.h"

#include <QObject>

#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace mv {

class AddressFields;
class MessageEditor;
class PlacedPictures;
class TemplateApplier;

// Drafts: the message being written is saved a few seconds after each change into the drafts
// folder of the user's data folder, with the files it shows from the composer's own folder kept
// beside it. A composer that ends normally leaves nothing; after a crash the next composer
// offers the message back.
class MessageDrafts : public QObject
{
    Q_OBJECT

  public:
    // What a draft is made of and taken back into; the composer's folders and its own working
    // folder are the window's (taking a draft back moves the composer into the draft's folder).
    struct Parts
    {
        QWidget* window = nullptr;
        MessageEditor* editor = nullptr;
        AddressFields* addresses = nullptr;
        TemplateApplier* templates = nullptr;
        PlacedPictures* placed = nullptr;
        PluginFolders* folders = nullptr;
        std::optional<ComposerFolder>* ownFolder = nullptr;
        const QString* workingFolderBase = nullptr;
        // Whether the message would be lost: an empty one or the one just sent is not.
        std::function<bool()> holdsUnsentMessage;
    };
    explicit MessageDrafts(const Parts& parts);

    // Creation: the drafts folder, and a save planned after every change of the message.
    void open();
    // Writes the draft of the message as it is now, or removes it when there is nothing to keep.
    void save();
    // Destruction: the composer ends with its message sent, discarded or empty: its draft goes.
    void remove();
    // First activation: the drafts of composers that are gone, newest first, to take back.
    void offer();
    // A draft taken back as after a crash whose composer folder is gone: the message moves into
    // this composer's folder.
    void takeBack(const Draft& draft);

  private:
    void scheduleDraft();
    void restore(const Draft& draft, std::optional<ComposerFolder> folder);

    QWidget* m_window;
    MessageEditor* m_editor;
    AddressFields* m_addresses;
    TemplateApplier* m_templates;
    PlacedPictures* m_placed;
    PluginFolders& m_folders;
    std::optional<ComposerFolder>& m_ownFolder;
    const QString& m_workingFolderBase;
    std::function<bool()> m_holdsUnsentMessage;
    std::optional<DraftStore> m_drafts; // none: the drafts folder was refused, no drafts
    QTimer* m_draftTimer = nullptr;     // a save a few seconds after the last change
    bool m_restoringDraft = false;
};

} // namespace mv
