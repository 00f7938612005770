#include "composer/ComposerWindow.h"

#include "editor/MessageEditor.h"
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

// Drafts: the message being written is saved a few seconds after each change into the drafts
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
                    ComposerWindow::tr("Restore the message you were writing on %1?").arg(when),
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
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                take(format.toImageFormat().name());
        }
    }
    return names;
}

// The draft's paths inside its own folder, moved to the same files in folder `to`.
QString movedPath(const QString& path, const QString& from, const QString& to)
{
    return path.startsWith(from + u'/') ? to + path.mid(from.size()) : path;
}

} // namespace

// Creation: the drafts folder, and a save planned after every change of the message.
void ComposerWindow::setupDrafts()
{
    if (!m_ownFolder)
        return;
    if (Result<DraftStore> store = DraftStore::open(userDataFolder(), true))
        m_drafts.emplace(std::move(store.value()));
    else
        return;
    m_draftTimer = new QTimer(this);
    m_draftTimer->setSingleShot(true);
    m_draftTimer->setInterval(kDraftDelayMs);
    connect(m_draftTimer, &QTimer::timeout, this, [this] { saveDraft(); });
    connect(m_editor->document(), &QTextDocument::contentsChanged, this,
            [this] { scheduleDraft(); });
    for (QComboBox* field : {m_toField, m_ccField, m_subjectField})
        connect(field, &QComboBox::editTextChanged, this, [this] { scheduleDraft(); });
}

void ComposerWindow::scheduleDraft()
{
    if (m_draftTimer && !m_restoringDraft)
        m_draftTimer->start();
}

// Writes the draft of the message as it is, or removes it when there is nothing to keep (an
// empty message, or the one just sent).
void ComposerWindow::saveDraft()
{
    if (m_draftTimer)
        m_draftTimer->stop();
    if (!m_drafts || !m_ownFolder)
        return;
    if (!holdsUnsentMessage()) {
        m_drafts->remove(m_ownFolder->name());
        return;
    }
    Draft draft;
    draft.folderName = m_ownFolder->name();
    draft.saved = QDateTime::currentDateTimeUtc();
    draft.html = m_editor->document()->toHtml();
    draft.to = m_toField->currentText();
    draft.cc = m_ccField->currentText();
    draft.subject = m_subjectField->currentText();
    draft.templateEntry = m_appliedTemplate;
    if (m_appliedTemplate >= 0 && m_appliedTemplate < m_templateList->count())
        draft.templateName = m_templateList->item(m_appliedTemplate)->text();
    draft.templateFiles = m_templateFiles;
    draft.placedFiles = m_placedFiles;
    draft.placedItemIds = m_placedItemIds;
    // The files first, so that the draft on the disk never names a file that is not kept. A
    // draft that cannot be written leaves the previous one; the message itself is not hurt.
    (void)m_drafts->keepFiles(
        draft.folderName, m_ownFolder->descriptor(),
        draftFileNames(*m_editor->document(), m_ownFolder->path(), m_placedFiles));
    (void)m_drafts->save(draft);
}

// Destruction: the composer ends with its message sent, discarded or empty, so its draft goes.
void ComposerWindow::removeDraft()
{
    if (m_draftTimer)
        m_draftTimer->stop();
    if (m_drafts && m_ownFolder)
        m_drafts->remove(m_ownFolder->name());
}

// First activation: the drafts of composers that are gone (their folders' locks are free, or
// their folders are gone too), newest first. The user takes one back or lets it go; a folder a
// composer left without a draft goes.
void ComposerWindow::offerDrafts()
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
        if (askToRestore(this, draft.saved)) {
            restoreDraft(draft, std::move(folder));
            return;
        }
        m_drafts->remove(draft.folderName);
        if (folder)
            folder->remove();
    }
}

// The draft's message in this composer, which works on in the draft's folder from now on.
void ComposerWindow::restoreDraft(const Draft& draft, std::optional<ComposerFolder> folder)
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
    m_placedFiles.clear();
    for (const QString& file : draft.placedFiles)
        m_placedFiles.append(movedPath(file, draftFolder, ownFolder));
    if (draftFolder != ownFolder)
        html.replace((draftFolder + u'/').toHtmlEscaped(), (ownFolder + u'/').toHtmlEscaped());
    m_placedItemIds = draft.placedItemIds;
    m_templateFiles = draft.templateFiles;
    const bool sameEntry = draft.templateEntry >= 0 &&
                           draft.templateEntry < m_templateList->count() &&
                           m_templateList->item(draft.templateEntry)->text() == draft.templateName;
    m_appliedTemplate = sameEntry ? draft.templateEntry : -1;
    // The template's files that went with the cache are unpacked again from the same entry.
    const bool templateFilesGone =
        std::any_of(m_templateFiles.cbegin(), m_templateFiles.cend(), [&](const QString& entry) {
            return !QFileInfo::exists(workingFolder() + u'/' + packageEntryPath(entry));
        });
    if (sameEntry && templateFilesGone && m_appliedTemplate < m_templateItems.size() &&
        !m_templateItems.at(m_appliedTemplate).isBlank()) {
        try {
            m_templateFiles = extractTemplate(m_templateItems.at(m_appliedTemplate),
                                              workingFolder(), m_placedFiles)
                                  .templateFiles;
        } catch (const std::exception&) {
            // The template went away or broke: its pictures stay missing, the message is kept.
        }
    }
    m_templateSource.clear();
    m_designPictureNames.clear();
    m_editor->forgetCachedPictures();
    m_editor->setHtml(html);
    rememberDesignPictures();
    // The page's margins are the editor's, its colour the message's.
    const QBrush colour = m_editor->document()->rootFrame()->frameFormat().background();
    resetEditorPage();
    if (colour.style() == Qt::SolidPattern) {
        QTextFrameFormat page = m_editor->document()->rootFrame()->frameFormat();
        page.setBackground(colour.color());
        m_editor->document()->rootFrame()->setFrameFormat(page);
    }
    m_editor->document()->clearUndoRedoStacks();
    m_toField->setCurrentText(draft.to);
    m_ccField->setCurrentText(draft.cc);
    m_subjectField->setCurrentText(draft.subject);
    selectTemplateEntry(m_appliedTemplate);
    updateMessageSize();
    m_restoringDraft = false;
    saveDraft();
}

} // namespace mv
