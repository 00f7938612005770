#include "composer/ComposerWindow.h"

#include "composer/AddressFields.h"
#include "composer/EditorControls.h"
#include "composer/MessageDrafts.h"
#include "composer/MessageSender.h"
#include "composer/PhotoPlacer.h"
#include "composer/PhotoStrip.h"
#include "composer/PlacedPictures.h"
#include "composer/TemplateApplier.h"
#include "editor/MessageEditor.h"
#include "photos/core/MessageSize.h"
#include "widgets/SplashWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace mv {

namespace {

// An address inside this library, and so inside the plug-in module it is linked into.
void moduleAnchor() {}

} // namespace

ComposerWindow::ComposerWindow(QWidget* parent) : ComposerWindow(nullptr, parent) {}

ComposerWindow::ComposerWindow(std::unique_ptr<EditorActions> editorActions, QWidget* parent)
    : GuardedEvents<QMainWindow>(parent)
{
    setupWindow(std::move(editorActions));
    // An error in the creation steps is reported like any handler's, and the window still
    // exists, so the run goes on and the destruction steps run too.
    try {
        runCreationSteps();
    } catch (...) {
        reportException(this, std::current_exception());
    }
    // Key preview: the window sees keys before whichever control has the focus.
    qApp->installEventFilter(this);
}

ComposerWindow::~ComposerWindow()
{
    qApp->removeEventFilter(this);
    // The next composer opens as this one was (placeOnScreen); a store that cannot be written
    // costs only that.
    if (m_settingsStore && m_placed) {
        try {
            m_settingsStore->writeParameter(QLatin1String(param::kWindowGeometry),
                                            QString::fromLatin1(saveGeometry().toBase64()));
        } catch (const std::exception& error) {
            qWarning("The composer's geometry was not saved: %s", error.what());
        }
    }
    try {
        runDestructionSteps();
    } catch (...) {
        reportException(this, std::current_exception());
    }
}

void ComposerWindow::runCreationSteps()
{
    clearRunLists();
    m_firstActivationPending = true;
    updateMessageSize();
    m_settingsStore = createPluginSettingsManager();
    m_placer->open(m_settingsStore.get());
    openPluginStore(*m_settingsStore);
    buildFolderPaths(*m_settingsStore, m_folders);
    m_addresses->loadHistory(m_folders.UserDataFolder);
    createSettingsFolder(*m_settingsStore, m_folders);
    // A working folder that is not private to the user is never used: the user's photos and
    // message must not land where others can read them or plant links. Inside it the composer
    // works in a folder of its own, locked while it lives, so that other composers (of this
    // process or another) and what crashed composers left behind stay untouched.
    // Another composer ending just then may remove the empty working folder under this one's
    // hands: it is opened (made) again.
    Failure refusal;
    for (int attempt = 0; attempt < 3 && !m_ownFolder; ++attempt) {
        Result<PrivateFolder> base = openWorkingFolder(m_folders, true);
        if (!base) {
            refusal = base.failure();
            break;
        }
        Result<ComposerFolder> own = ComposerFolder::create(*base);
        if (!own) {
            refusal = own.failure();
            continue;
        }
        m_workingFolderBase = m_folders.WorkingFolder;
        m_folders.WorkingFolder = own->path();
        m_ownFolder.emplace(std::move(own.value()));
    }
    if (!m_ownFolder) {
        m_unusableReason = refusal.message;
        m_folders.WorkingFolder.clear();
    }
    setModuleFolder(m_folders, reinterpret_cast<const void*>(&moduleAnchor));
    m_editing->open(m_folders.UserDataFolder);
    m_sender->open(m_settingsStore.get());
    m_templates->buildCatalogue();
    layOutAddressFields();
    m_drafts->open();
}

// The history is saved first, and a failure to save it is shown without stopping the clean-up,
// so that a full disk does not leave the user's photos behind in the working folder.
void ComposerWindow::runDestructionSteps()
{
    saveHistory();
    m_templates->releaseListPictures();
    m_strip->release();
    m_sender->releaseServerList();
    m_editing->release();
    // After a failed creation the folder may be unknown; never clear a folder relative to the
    // current directory.
    m_drafts->remove();
    if (!m_folders.WorkingFolder.isEmpty() && m_ownFolder) {
        m_templates->removeTemplateFiles();
        m_ownFolder->remove();
        // The working folder itself goes when no other composer (nor one left behind) is in it.
        PluginFolders shared = m_folders;
        shared.WorkingFolder = m_workingFolderBase;
        if (const Result<PrivateFolder> base = openWorkingFolder(shared))
            base->removeIfEmpty();
    }
    m_ownFolder.reset();
    m_templates->releaseItems();
    clearRunLists();
}

void ComposerWindow::clearRunLists()
{
    m_placedPictures->clear();
}

// The objects that do the work, over the controls: they live as long as the window.
void ComposerWindow::createParts(std::unique_ptr<EditorActions> editorActions)
{
    m_placedPictures = new PlacedPictures(this);
    m_editing =
        new EditorControls(this, m_controls.editor, m_controls.formatBar, m_controls.subjectField,
                           m_placedPictures, &m_folders, std::move(editorActions));
    m_strip = new PhotoStrip(m_controls.photoStrip, &m_host.items(), this);
    m_addresses =
        new AddressFields(m_controls.toField, m_controls.ccField, m_controls.subjectField, this);
    m_templates = new TemplateApplier(this, m_controls.editor, m_placedPictures,
                                      m_controls.templateList, &m_folders);
    m_sender = new MessageSender(this, m_controls.editor, m_placedPictures, m_addresses, &m_folders,
                                 &m_templates->templateFiles());
    m_templates->setAccount(&m_sender->account());
    MessageDrafts::Parts drafts;
    drafts.window = this;
    drafts.editor = m_controls.editor;
    drafts.addresses = m_addresses;
    drafts.templates = m_templates;
    drafts.placed = m_placedPictures;
    drafts.folders = &m_folders;
    drafts.ownFolder = &m_ownFolder;
    drafts.workingFolderBase = &m_workingFolderBase;
    drafts.holdsUnsentMessage = [this] { return holdsUnsentMessage(); };
    m_drafts = new MessageDrafts(drafts);
    m_placer = new PhotoPlacer(this, m_controls.editor, m_strip, m_placedPictures, &m_folders,
                               &m_host.selectedItems());
    connect(m_placer, &PhotoPlacer::dialogDone, this, &ComposerWindow::updateMessageSize);
    connect(m_placedPictures, &PlacedPictures::changed, this, &ComposerWindow::updateMessageSize);
    // The size shown follows every change of the document: typing, removing, Undo and Redo.
    connect(m_controls.editor->document(), &QTextDocument::contentsChange, this,
            &ComposerWindow::updateMessageSize);
    connect(m_templates, &TemplateApplier::filesChanged, this, &ComposerWindow::updateMessageSize);
    connectSending();
}

bool ComposerWindow::placePhotoFile(const QString& path, int hostItemId)
{
    return m_placer->placePhotoFile(path, hostItemId);
}

// Shows the size of the placed files the message still shows and the applied template's files
// in the status bar, against the server's limit.
void ComposerWindow::updateMessageSize()
{
    if (!m_controls.messageSizeLabel || !m_sender)
        return;
    m_controls.messageSizeLabel->setText(messageSizeText(
        estimateMessageSize(m_placedPictures->shownIn(*m_controls.editor->document()),
                            m_templates->templateFiles(), m_folders.WorkingFolder),
        m_sender->messageSizeLimit()));
}

void ComposerWindow::saveDraft()
{
    m_drafts->save();
}

void ComposerWindow::takeBackDraft(const Draft& draft)
{
    m_drafts->takeBack(draft);
}

// A history file that cannot be written is named in one message, with the reason.
void ComposerWindow::saveHistory()
{
    const QStringList failures = m_addresses->saveHistory(m_folders.UserDataFolder);
    if (failures.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mailvane"), failures.join(u'\n'),
                    QMessageBox::Ok, isVisible() ? this : nullptr);
    box.setObjectName(QStringLiteral("HistoryErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ComposerWindow::runFirstActivation()
{
    if (!m_firstActivationPending)
        return;
    m_firstActivationPending = false;
    destroySplashWindow();
    m_drafts->offer();
    m_placer->placeSelectedPhotos();
}

void ComposerWindow::setPhotoRowCount(int count)
{
    m_controls.photoStrip->setRowCount(count);
}

bool ComposerWindow::event(QEvent* e)
{
    const bool result = GuardedEvents<QMainWindow>::event(e);
    if (e->type() == QEvent::WindowActivate && m_firstActivationPending) {
        try {
            runFirstActivation();
        } catch (...) {
            reportException(this, std::current_exception());
        }
    }
    return result;
}

void ComposerWindow::changeEvent(QEvent* e)
{
    GuardedEvents<QMainWindow>::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        fitAddressAreaToFields();
        layOutAddressFields();
    } else if (e->type() == QEvent::WindowStateChange) {
        m_host.composerStateChanged();
    }
}

void ComposerWindow::resizeEvent(QResizeEvent* e)
{
    GuardedEvents<QMainWindow>::resizeEvent(e);
    fitAddressAreaToFields();
}

bool ComposerWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (handleWindowKey(key->key()))
                return true;
        }
    } else if (e->type() == QEvent::Resize && watched == m_controls.addressFields) {
        layOutAddressFields();
    }
    return GuardedEvents<QMainWindow>::eventFilter(watched, e);
}

} // namespace mv
