#include "composer/TemplateApplier.h"

#include "composer/PlacedPictures.h"
#include "composer/SenderFacts.h"
#include "composer/TemplateListDelegate.h"
#include "editor/MessageEditor.h"
#include "hostlink/ExceptionReport.h"
#include "hostlink/HostTagValues.h"
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/body/PictureReferences.h"
#include "mail/mime/ContentId.h"
#include "platform/PlainText.h"
#include "templates/BlankDesign.h"
#include "templates/DesignPicture.h"
#include "templates/TemplateCatalogue.h"
#include "templates/TemplateError.h"
#include "templates/TemplatePackage.h"

#include <QAbstractUndoItem>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace mv {

namespace {

TemplateListDelegate::Picture listPicture(const TemplateItem& item)
{
    if (item.isBlank())
        return TemplateListDelegate::BlankEntry;
    if (!item.showsPlaceholder)
        return TemplateListDelegate::OwnPreview;
    return item.isLetter ? TemplateListDelegate::LetterPlaceholder
                         : TemplateListDelegate::BlankPlaceholder;
}

// The document's name of the picture the editor asks for by `key` (the name as a URL, which
// percent-encodes some characters), and the size the document gives it.
struct DocumentPicture
{
    QString name;
    QSize size;
};

DocumentPicture findDocumentPicture(const QTextDocument& document, const QString& key)
{
    for (const QTextFormat& format : document.allFormats()) {
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            if (QUrl(image.name()).toString() == key)
                return {image.name(), QSize(qRound(image.width()), qRound(image.height()))};
        }
        const QString background = format.stringProperty(QTextFormat::BackgroundImageUrl);
        if (!background.isEmpty() && QUrl(background).toString() == key)
            return {background, QSize()};
    }
    return {QUrl::fromPercentEncoding(key.toUtf8()), QSize()};
}

// The path inside folder that path names, or empty when it lies outside.
QString pathInside(const QString& folder, const QString& path)
{
    const QString root = QDir::cleanPath(folder) + u'/';
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(root) ? clean.mid(root.size()) : QString();
}

void showError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Mailvane"), message, QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Messages name files and packages from outside.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool confirmMovingPhotos(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Mailvane"),
                    TemplateApplier::tr("Move photos to a new template?"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

// One template change on the document's undo stack: what it changed beside the document (the
// document's own changes are Qt's, in the same edit block).
class TemplateChange : public QAbstractUndoItem
{
  public:
    TemplateChange(TemplateApplier* templates, TemplateApplier::State before,
                   TemplateApplier::State after)
        : m_templates(templates), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override
    {
        if (m_templates)
            m_templates->restoreState(m_before);
    }
    void redo() override
    {
        if (m_templates)
            m_templates->restoreState(m_after);
    }

  private:
    QPointer<TemplateApplier> m_templates;
    TemplateApplier::State m_before;
    TemplateApplier::State m_after;
};

} // namespace

TemplateApplier::TemplateApplier(QWidget* window, MessageEditor* editor, PlacedPictures* placed,
                                 QListWidget* list, const PluginFolders* folders)
    : QObject(window), m_window(window), m_editor(editor), m_placed(placed), m_list(list),
      m_folders(folders)
{
    m_listPainter = new TemplateListDelegate(m_list);
    m_list->setItemDelegate(m_listPainter);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(false);
    m_list->installEventFilter(this);
    // An entry is applied when it becomes selected (a click, Space, Enter): not when the list
    // only moves its focus there (as on entering it with Tab or with the arrow keys), and not
    // when it loses the selection.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                const QModelIndexList entries = selected.indexes();
                if (entries.isEmpty())
                    return;
                try {
                    apply(entries.first().row());
                } catch (...) {
                    reportException(m_window, std::current_exception());
                }
            });
    connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex& entry) {
        m_list->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    });
}

TemplateApplier::State TemplateApplier::state() const
{
    return {m_appliedTemplate, m_placed->files(), m_placed->hostItemIds(),
            m_templateFiles,   m_templateSource,  m_placed->designPictureNames()};
}

const MailSettings& TemplateApplier::account() const
{
    static const MailSettings none;
    return m_account ? *m_account : none;
}

QString TemplateApplier::appliedEntryName() const
{
    if (m_appliedTemplate < 0 || m_appliedTemplate >= m_list->count())
        return {};
    return m_list->item(m_appliedTemplate)->text();
}

// Undo or Redo of a template change: the lists and the template's files as they were then. The
// files of the template applied then are unpacked again (never over a placed photo); a package
// gone since then leaves its pictures missing.
void TemplateApplier::restoreState(const State& state)
{
    if (!workingFolder().isEmpty() && state.templateFiles != m_templateFiles) {
        deleteTemplateFiles(workingFolder(), m_templateFiles);
        if (state.entry >= 0 && state.entry < m_templateItems.size() &&
            !state.templateFiles.isEmpty()) {
            try {
                extractTemplate(m_templateItems.at(state.entry), workingFolder(),
                                state.placedFiles);
            } catch (const std::exception&) {
            }
        }
    }
    m_appliedTemplate = state.entry;
    m_templateFiles = state.templateFiles;
    m_templateSource = state.templateSource;
    m_placed->setDesignPictureNames(state.designPictureNames);
    m_placed->reset(state.placedFiles, state.placedItemIds);
    m_editor->forgetCachedPictures();
    selectEntry(state.entry);
    emit filesChanged();
}

void TemplateApplier::selectEntry(int entry)
{
    const QSignalBlocker quiet(m_list->selectionModel());
    if (entry < 0 || entry >= m_list->count()) {
        m_list->selectionModel()->clearSelection();
    } else {
        const QModelIndex index = m_list->model()->index(entry, 0);
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    m_list->viewport()->update();
}

// Keys of the template list: the arrow and page keys move its focus only, so that walking
// through the list applies nothing; Space applies the entry with the focus (Enter does so
// through activated).
bool TemplateApplier::eventFilter(QObject* watched, QEvent* event)
{
    return watched == m_list && event->type() == QEvent::KeyPress &&
           handleListKey(static_cast<QKeyEvent*>(event));
}

bool TemplateApplier::handleListKey(QKeyEvent* key)
{
    const int count = m_list->count();
    if (count == 0 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int current = m_list->currentRow();
    const int rowHeight = std::max(1, m_list->sizeHintForRow(0));
    const int page = std::max(1, m_list->viewport()->height() / rowHeight);
    int target = -1;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        target = current < 0 ? 0 : current - 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_PageUp:
        target = std::max(0, current - page);
        break;
    case Qt::Key_PageDown:
        target = std::min(count - 1, std::max(0, current) + page);
        break;
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (current >= 0)
            m_list->selectionModel()->select(m_list->currentIndex(),
                                             QItemSelectionModel::ClearAndSelect);
        return true;
    default:
        return false;
    }
    target = std::clamp(target, 0, count - 1);
    const QModelIndex index = m_list->model()->index(target, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_list->scrollTo(index);
    return true;
}

void TemplateApplier::buildCatalogue()
{
    m_editor->setPictureSource([this](const QString& name) { return designPicture(name); });
    // Without a module folder there is no templates folder; never one relative to the
    // current directory.
    TemplateFolders folders{QString(), lettersFolder()};
    if (!m_folders->ModuleFolder.isEmpty())
        folders.templates = templatesFolder(m_folders->ModuleFolder);
    m_templateItems = mv::buildTemplateCatalogue(folders);
    for (const TemplateItem& item : std::as_const(m_templateItems)) {
        auto* entry = new QListWidgetItem(templateCaption(item));
        const TemplateListDelegate::Picture picture = listPicture(item);
        entry->setData(TemplateListDelegate::PictureRole, picture);
        if (picture == TemplateListDelegate::OwnPreview)
            entry->setData(TemplateListDelegate::PreviewRole, item.preview);
        // The whole name, where the caption is cut short.
        entry->setToolTip(plainToolTip(templateCaption(item)));
        m_list->addItem(entry);
    }
}

// The message is rebuilt from that design around the placed photos, as one step that Undo takes
// back whole.
void TemplateApplier::apply(int index)
{
    if (index < 0 || index >= m_templateItems.size() || workingFolder().isEmpty())
        return;
    // A copy: an error box runs an event loop.
    const TemplateItem item = m_templateItems.at(index);
    const State before = state();

    m_loadingTemplate = true;
    const auto loaded = qScopeGuard([this] {
        m_loadingTemplate = false;
        m_clearingMessage = false;
    });
    // "Blank" asks first whether the photos come along; Cancel leaves the message as it is.
    const bool movePhotos = item.isBlank() && m_placed->count() > 0;
    if (movePhotos && !confirmMovingPhotos(m_window)) {
        selectEntry(m_appliedTemplate);
        return;
    }

    deleteTemplateFiles(workingFolder(), m_templateFiles);
    m_templateFiles.clear();
    m_templateSource.clear();
    m_placed->setDesignPictureNames({});
    m_editor->forgetCachedPictures();

    QTextDocument* document = m_editor->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const auto clearMessage = [&] {
        m_clearingMessage = true;
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        // The message keeps no character format of what it held.
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(QTextCharFormat());
        cursor.setCharFormat(QTextCharFormat());
        m_clearingMessage = false;
        resetPage(*document);
    };
    clearMessage();
    m_appliedTemplate = index;
    // The package or letter went away or broke since the list was made: the message stays
    // empty (Undo brings the old one back), and the user hears why once the step is done.
    QString error;
    try {
        if (item.isBlank())
            applyBlank(cursor, movePhotos);
        else
            applyPackage(item, cursor);
    } catch (const TemplateError& failure) {
        error = failure.failure().message;
    } catch (const TemplateReadError& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!error.isEmpty()) {
        deleteTemplateFiles(workingFolder(), m_templateFiles);
        m_templateFiles.clear();
        clearMessage();
    }
    document->appendUndoItem(new TemplateChange(this, before, state()));
    cursor.endEditBlock();
    m_loadingTemplate = false;
    emit filesChanged();
    if (!error.isEmpty())
        showError(m_window, error);
}

// A package or letter: unpacked into the working folder (the placed photos are never
// replaced), its design expanded around the photos and loaded. Throws TemplateError and
// TemplateReadError.
void TemplateApplier::applyPackage(const TemplateItem& item, QTextCursor& cursor)
{
    const ExtractedTemplate extracted = extractTemplate(item, workingFolder(), m_placed->files());
    m_templateFiles = extracted.templateFiles;
    loadDesign(extracted.designPath, extracted.imageBlockMode, cursor);
}

// "Blank": a white page, holding the placed photos one after the other if the user wants them.
void TemplateApplier::applyBlank(QTextCursor& cursor, bool movePhotos)
{
    if (movePhotos) {
        const Result<QString> blank = writeBlankDesign(workingFolder());
        if (!blank)
            throw TemplateError(Failure{blank.error(), QString()});
        const QString& design = blank.value();
        // Read once: the design is no file of the message, and Undo must find the folder as
        // it was.
        const auto written = qScopeGuard([&design] { QFile::remove(design); });
        loadDesign(design, true, cursor);
    }
    QTextFrameFormat page = m_editor->document()->rootFrame()->frameFormat();
    page.setBackground(Qt::white);
    m_editor->document()->rootFrame()->setFrameFormat(page);
}

// Expands the design around the placed photos (their facts from the host) and loads it into
// the editor. Throws TemplateReadError.
void TemplateApplier::loadDesign(const QString& designPath, bool imageBlockMode,
                                 QTextCursor& cursor)
{
    // The expansion names each photo by its file name; it is given names of its own for them,
    // which are then replaced by the photos' paths, so that the document names each placed
    // photo as the placed pictures do whatever the files are called.
    const QString run = QUuid::createUuid().toString(QUuid::Id128);
    QStringList placeholders;
    for (qsizetype i = 0; i < m_placed->count(); ++i)
        placeholders.append(QStringLiteral("mailvane-placed-%1-%2").arg(run).arg(i));

    TemplateExpansionInput input;
    input.placedFiles = placeholders;
    input.placedItemIds = m_placed->hostItemIds();
    // The sender's tags get marks of their own, which are then replaced by the account's name
    // and address, so that a later change of the account can find where they went.
    const QString nameMark = QStringLiteral("mailvane-sender-name-%1").arg(run);
    const QString addressMark = QStringLiteral("mailvane-sender-address-%1").arg(run);
    input.fromName = nameMark;
    input.fromAddress = addressMark;
    // A host that cannot tell a photo's facts knows none: its photos' tags are left empty
    // rather than showing their markup.
    if (hostHasTagValues())
        input.tagValues = hostTagValues;
    else
        input.tagValues = [](qint32, const QList<quint16>& codes) {
            return QStringList(codes.size(), QString());
        };
    const QString html = SenderFacts::fillMarksInTags(
        expandTemplateHtml(designPath, imageBlockMode, input, &m_templateSource), nameMark,
        account().FromName, addressMark, account().UserName);

    // The design is read into a document of its own and copied into the message, which keeps
    // the change on the message's undo stack (setHtml would empty it). A child of the editor, so
    // that the pictures it reads while parsing (backgrounds) come through the editor's one door:
    // a document without one reads local files itself.
    QTextDocument design(m_editor);
    design.setDefaultFont(m_editor->document()->defaultFont());
    design.setHtml(namePlacedPictures(html, placeholders));
    cursor.insertFragment(QTextDocumentFragment(&design));
    SenderFacts* senderFacts = SenderFacts::of(m_editor->document());
    if (!senderFacts)
        senderFacts = new SenderFacts(m_editor->document());
    senderFacts->place(nameMark, account().FromName, addressMark, account().UserName);
    m_placed->rememberDesignPictures(*m_editor->document());
    // The page's margins and picture are the editor's, its colour is the design's.
    const QBrush designColour = design.rootFrame()->frameFormat().background();
    resetPage(*m_editor->document());
    if (designColour.style() == Qt::SolidPattern) {
        QTextFrameFormat page = m_editor->document()->rootFrame()->frameFormat();
        page.setBackground(designColour.color());
        m_editor->document()->rootFrame()->setFrameFormat(page);
    }
}

// The expanded design with each placed photo named by its path.
QString TemplateApplier::namePlacedPictures(const QString& html, const QStringList& placeholders)
{
    return rewritePictureReferences(html, [&](const QString& value, bool) {
        const qsizetype photo = placeholders.indexOf(value);
        if (photo >= 0)
            return ReferenceAction{ReferenceAction::Replace, m_placed->files().at(photo)};
        return ReferenceAction{};
    });
}

// The editor's picture source. The design's pictures and the photos placed in the working
// folder come from the working folder only (JPEG, BMP and GIF); anything else, or a missing
// file, is shown as a dotted frame at the size the document asks for. A picture the user placed
// from elsewhere is left to the editor.
QImage TemplateApplier::designPicture(const QString& name)
{
    const DocumentPicture wanted = findDocumentPicture(*m_editor->document(), name);
    const qreal ratio = m_editor->devicePixelRatioF();
    // Decoded at most as wide as the editor holds it (1 << 20: whatever the height).
    const QSize box(m_editor->pagePixelWidth(), 1 << 20);
    const QString folder = workingFolder();
    if (folder.isEmpty())
        return MessageEditor::missingPicture(wanted.size, ratio);
    // A pasted picture may name a file by its address.
    const QString path = wanted.name.startsWith(QLatin1String("file:"))
                             ? QUrl(wanted.name).toLocalFile()
                             : wanted.name;
    QString relative = path;
    if (QDir::isAbsolutePath(path)) {
        relative = pathInside(folder, path);
        if (relative.isEmpty()) {
            // Outside the working folder only the files the user placed are read (by their
            // exact path), and not where the design names them: asked while the design is
            // being loaded (its backgrounds are read then) or named by it. Anything else,
            // from a design, a paste or a drop, is missing.
            const bool designs = m_loadingTemplate ? !m_placed->contains(path)
                                                   : m_placed->isDesignPicture(wanted.name);
            if (!designs && m_placed->contains(path)) {
                if (std::optional<QImage> picture = loadPlacedPicture(path, box))
                    return *picture;
            }
            return MessageEditor::missingPicture(wanted.size, ratio);
        }
    }
    if (std::optional<QImage> picture = loadDesignPicture(folder, relative, box))
        return *picture;
    return MessageEditor::missingPicture(wanted.size, ratio);
}

void TemplateApplier::releaseListPictures()
{
    if (m_listPainter)
        m_listPainter->clearPictures();
}

// Clearing the working folder takes only the files directly in it.
void TemplateApplier::removeTemplateFiles()
{
    deleteTemplateFiles(workingFolder(), m_templateFiles);
    m_templateFiles.clear();
}

void TemplateApplier::releaseItems()
{
    const QSignalBlocker quiet(m_list->selectionModel());
    m_list->clear();
    m_templateItems.clear();
}

void TemplateApplier::resetPage(QTextDocument& document)
{
    QTextFrameFormat page = document.rootFrame()->frameFormat();
    page.setMargin(5);
    page.clearBackground();
    document.rootFrame()->setFrameFormat(page);
}

void TemplateApplier::takeBackDraft(int entry, const QString& entryName, const QStringList& files)
{
    const bool sameEntry =
        entry >= 0 && entry < m_list->count() && m_list->item(entry)->text() == entryName;
    m_appliedTemplate = sameEntry ? entry : -1;
    m_templateFiles = files;
    // The template's files that went with the cache are unpacked again from the same entry.
    const bool filesGone =
        std::any_of(m_templateFiles.cbegin(), m_templateFiles.cend(), [&](const QString& file) {
            return !QFileInfo::exists(workingFolder() + u'/' + packageEntryPath(file));
        });
    if (sameEntry && filesGone && m_appliedTemplate < m_templateItems.size() &&
        !m_templateItems.at(m_appliedTemplate).isBlank()) {
        try {
            m_templateFiles = extractTemplate(m_templateItems.at(m_appliedTemplate),
                                              workingFolder(), m_placed->files())
                                  .templateFiles;
        } catch (const std::exception&) {
            // The template went away or broke: its pictures stay missing, the message is kept.
        }
    }
    m_templateSource.clear();
    m_placed->setDesignPictureNames({});
    emit filesChanged();
}

} // namespace mv
