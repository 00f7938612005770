#include "composer/MessageDrafts.h"

#include "composer/AddressFields.h"
#include "composer/PlacedPictures.h"
#include "composer/TemplateApplier.h"
#include "editor/MessageEditor.h"
#include "editor/ShownPictures.h"
#include "mail/export/PageBackground.h"
#include "mail/mime/ContentId.h"
#include "templates/TemplatePackage.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTimer>

#include <algorithm>

// The message being written is saved a few seconds after each change into the drafts
// folder of the user's data folder, with the composer's own folder (its photos' copies and the
// template's files) kept beside it in the cache, and the files the message shows from that folder
// kept with the draft, since the cache may be cleaned. A composer that ends normally leaves
// nothing: its message was sent, discarded or empty. After a crash the next composer offers the
// message back.

namespace mv {

namespace {

constexpr int kDraftDelayMs = 2000;

bool askToRestore(QWidget* parent, const QDateTime& saved)
{
    const QString when = QLocale().toString(saved.toLocalTime(), QLocale::ShortFormat);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Mailvane"),
                    MessageDrafts::tr("Restore the message you were writing on %1?").arg(when),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("RestoreDraftBox"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

// The files directly inside folder that the message needs: the placed photos' copies, the page
// picture and every other picture it shows by its path there. The template's files are not
// among them unless shown so: they can be unpacked again from the template.
QStringList draftFileNames(const QTextDocument& document, const QString& folder,
                           const QStringList& placedFiles)
{
    QStringList names;
    const auto take = [&](const QString& path) {
        const QFileInfo file(path);
        if (file.isAbsolute() && file.path() == folder && !names.contains(file.fileName()))
            names.append(file.fileName());
    };
    for (const QString& path : placedFiles)
        take(path);
    take(documentPageBackground(document).picture);
    for (const ShownPicture& picture : shownPictures(document))
        take(picture.name);
    return names;
}

// The draft's paths inside its own folder, moved to the same files in folder `to`.
QString movedPath(const QString& path, const QString& from, const QString& to)
{
    return path.startsWith(from + u'/') ? to + path.mid(from.size()) : path;
}

} // namespace

MessageDrafts::MessageDrafts(const Parts& parts)
    : QObject(parts.window), m_window(parts.window), m_editor(parts.editor),
      m_addresses(parts.addresses), m_templates(parts.templates), m_placed(parts.placed),
      m_folders(*parts.folders), m_ownFolder(*parts.ownFolder),
      m_workingFolderBase(*parts.workingFolderBase), m_holdsUnsentMessage(parts.holdsUnsentMessage)
{
}

void MessageDrafts::open()
{
    if (!m_ownFolder)
        return;
    if (Result<DraftStore> store = DraftStore::open(m_folders.UserDataFolder, true))
        m_drafts.emplace(std::move(store.value()));
    else
        return;
    m_draftTimer = new QTimer(this);
    m_draftTimer->setSingleShot(true);
    m_draftTimer->setInterval(kDraftDelayMs);
    connect(m_draftTimer, &QTimer::timeout, this, [this] { save(); });
    connect(m_editor->document(), &QTextDocument::contentsChanged, this,
            [this] { scheduleDraft(); });
    connect(m_addresses, &AddressFields::edited, this, [this] { scheduleDraft(); });
}

void MessageDrafts::scheduleDraft()
{
    if (m_draftTimer && !m_restoringDraft)
        m_draftTimer->start();
}

// Writes the draft of the message as it is, or removes it when there is nothing to keep (an
// empty message, or the one just sent).
void MessageDrafts::save()
{
    if (m_draftTimer)
        m_draftTimer->stop();
    if (!m_drafts || !m_ownFolder)
        return;
    if (!m_holdsUnsentMessage()) {
        m_drafts->remove(m_ownFolder->name());
        return;
    }
    Draft draft;
    draft.folderName = m_ownFolder->name();
    draft.saved = QDateTime::currentDateTimeUtc();
    draft.html = m_editor->document()->toHtml();
    draft.to = m_addresses->to();
    draft.cc = m_addresses->cc();
    draft.subject = m_addresses->subject();
    draft.templateEntry = m_templates->appliedEntry();
    draft.templateName = m_templates->appliedEntryName();
    draft.templateFiles = m_templates->templateFiles();
    draft.placedFiles = m_placed->files();
    draft.placedItemIds = m_placed->hostItemIds();
    // The files first, so that the draft on the disk never names a file that is not kept. A
    // draft that cannot be written leaves the previous one; the message itself is not hurt.
    (void)m_drafts->keepFiles(
        draft.folderName, m_ownFolder->descriptor(),
        draftFileNames(*m_editor->document(), m_ownFolder->path(), m_placed->files()));
    (void)m_drafts->save(draft);
}

void MessageDrafts::remove()
{
    if (m_draftTimer)
        m_draftTimer->stop();
    if (m_drafts && m_ownFolder)
        m_drafts->remove(m_ownFolder->name());
}

// The drafts of composers that are gone (their folders' locks are free, or
// their folders are gone too), newest first. The user takes one back or lets it go; a folder a
// composer left without a draft goes.
void MessageDrafts::offer()
{
    if (!m_drafts || !m_ownFolder)
        return;
    PluginFolders shared = m_folders;
    shared.WorkingFolder = m_workingFolderBase;
    const Result<PrivateFolder> base = openWorkingFolder(shared);
    if (!base)
        return;
    const QStringList abandoned = abandonedComposerFolders(*base);
    const QStringList withDraft = m_drafts->folderNames();
    for (const QString& name : abandoned) {
        if (!withDraft.contains(name)) {
            if (Result<ComposerFolder> left = ComposerFolder::adopt(*base, name))
                left.value().remove();
        }
    }
    std::vector<Draft> offered;
    for (const QString& name : withDraft) {
        if (name == m_ownFolder->name())
            continue;
        // A folder that is not free belongs to a composer still at work.
        const bool folderLeft = abandoned.contains(name);
        if (!folderLeft && QFileInfo(base->path() + u'/' + name).exists())
            continue;
        if (std::optional<Draft> draft = m_drafts->load(name))
            offered.push_back(*draft);
        else if (!folderLeft)
            m_drafts->remove(name);
    }
    std::sort(offered.begin(), offered.end(),
              [](const Draft& a, const Draft& b) { return a.saved > b.saved; });
    for (const Draft& draft : offered) {
        std::optional<ComposerFolder> folder;
        if (Result<ComposerFolder> left = ComposerFolder::adopt(*base, draft.folderName))
            folder.emplace(std::move(left.value()));
        else if (abandoned.contains(draft.folderName))
            continue; // taken by another composer meanwhile
        if (askToRestore(m_window, draft.saved)) {
            restore(draft, std::move(folder));
            return;
        }
        m_drafts->remove(draft.folderName);
        if (folder)
            folder->remove();
    }
}

void MessageDrafts::takeBack(const Draft& draft)
{
    if (m_drafts && m_ownFolder)
        restore(draft, std::nullopt);
}

// The draft's message in this composer, which works on in the draft's folder from now on.
void MessageDrafts::restore(const Draft& draft, std::optional<ComposerFolder> folder)
{
    m_restoringDraft = true;
    const QString draftFolder = QFileInfo(m_ownFolder->path()).path() + u'/' + draft.folderName;
    if (folder) {
        m_ownFolder->remove();
        m_ownFolder.emplace(std::move(*folder));
        m_folders.WorkingFolder = m_ownFolder->path();
    }
    // What the cache lost (the draft's folder, or files of it) comes back from the draft's own
    // files; without its folder the message moves into this composer's.
    m_drafts->restoreFiles(draft.folderName, m_ownFolder->descriptor());
    if (!folder)
        m_drafts->remove(draft.folderName);
    const QString ownFolder = m_ownFolder->path();
    QString html = draft.html;
    QStringList placed;
    for (const QString& file : draft.placedFiles)
        placed.append(movedPath(file, draftFolder, ownFolder));
    if (draftFolder != ownFolder)
        html.replace((draftFolder + u'/').toHtmlEscaped(), (ownFolder + u'/').toHtmlEscaped());
    m_placed->reset(placed, draft.placedItemIds);
    m_templates->takeBackDraft(draft.templateEntry, draft.templateName, draft.templateFiles);
    m_editor->forgetCachedPictures();
    m_editor->setHtml(html);
    m_placed->rememberDesignPictures(*m_editor->document());
    // The page's margins are the editor's, its colour the message's.
    const QBrush colour = m_editor->document()->rootFrame()->frameFormat().background();
    TemplateApplier::resetPage(*m_editor->document());
    if (colour.style() == Qt::SolidPattern) {
        QTextFrameFormat page = m_editor->document()->rootFrame()->frameFormat();
        page.setBackground(colour.color());
        m_editor->document()->rootFrame()->setFrameFormat(page);
    }
    m_editor->document()->clearUndoRedoStacks();
    m_addresses->setTexts(draft.to, draft.cc, draft.subject);
    m_templates->selectEntry(m_templates->appliedEntry());
    m_restoringDraft = false;
    save();
}

} // namespace mv
