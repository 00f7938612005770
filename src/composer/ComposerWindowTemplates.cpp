#include "composer/ComposerWindow.h"

#include "composer/SenderFacts.h"
#include "composer/TemplateListDelegate.h"
#include "editor/MessageEditor.h"
#include "hostlink/HostTagValues.h"
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/body/PictureReferences.h"
#include "platform/PlainText.h"
#include "templates/BlankDesign.h"
#include "templates/DesignPicture.h"
#include "templates/TemplateCatalogue.h"
#include "templates/TemplateError.h"
#include "templates/TemplatePackage.h"

#include <QAbstractUndoItem>
#include <QDir>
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

// The template catalogue in the template list and applying a chosen template: the message is
// rebuilt from the design around the photos placed in it, as one step of the editor's undo
// stack.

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
                    QStringLiteral("Move photos to a new template?"),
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
    TemplateChange(ComposerWindow* window, ComposerWindow::TemplateState before,
                   ComposerWindow::TemplateState after)
        : m_window(window), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override
    {
        if (m_window)
            m_window->restoreTemplateState(m_before);
    }
    void redo() override
    {
        if (m_window)
            m_window->restoreTemplateState(m_after);
    }

  private:
    QPointer<ComposerWindow> m_window;
    ComposerWindow::TemplateState m_before;
    ComposerWindow::TemplateState m_after;
};

} // namespace

ComposerWindow::TemplateState ComposerWindow::templateState() const
{
    return {m_appliedTemplate, m_placedFiles,    m_placedItemIds,
            m_templateFiles,   m_templateSource, m_designPictureNames};
}

// Undo or Redo of a template change: the lists and the template's files as they were then. The
// files of the template applied then are unpacked again (never over a placed photo); a package
// gone since then leaves its pictures missing.
void ComposerWindow::restoreTemplateState(const TemplateState& state)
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
    m_placedFiles = state.placedFiles;
    m_placedItemIds = state.placedItemIds;
    m_templateFiles = state.templateFiles;
    m_templateSource = state.templateSource;
    m_designPictureNames = state.designPictureNames;
    m_editor->forgetCachedPictures();
    selectTemplateEntry(state.entry);
    updateMessageSize();
}

// Marks entry as the applied one in the list without applying it.
void ComposerWindow::selectTemplateEntry(int entry)
{
    const QSignalBlocker quiet(m_templateList->selectionModel());
    if (entry < 0 || entry >= m_templateList->count()) {
        m_templateList->selectionModel()->clearSelection();
    } else {
        const QModelIndex index = m_templateList->model()->index(entry, 0);
        m_templateList->selectionModel()->setCurrentIndex(index,
                                                          QItemSelectionModel::ClearAndSelect);
    }
    m_templateList->viewport()->update();
}

// Controls: the list paints its entries itself, and choosing one applies it.
void ComposerWindow::setupTemplateList()
{
    m_templateListPainter = new TemplateListDelegate(m_templateList);
    m_templateList->setItemDelegate(m_templateListPainter);
    m_templateList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_templateList->setWordWrap(false);
    // An entry is applied when it becomes selected (a click, Space, Enter): not when the list
    // only moves its focus there (as on entering it with Tab or with the arrow keys), and not
    // when it loses the selection.
    connect(m_templateList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                const QModelIndexList entries = selected.indexes();
                if (entries.isEmpty())
                    return;
                try {
                    applyTemplate(entries.first().row());
                } catch (...) {
                    reportException(this, std::current_exception());
                }
            });
    connect(m_templateList, &QAbstractItemView::activated, this, [this](const QModelIndex& entry) {
        m_templateList->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    });
}

// Keys of the template list: the arrow and page keys move its focus only, so that walking
// through the list applies nothing; Space applies the entry with the focus (Enter does so
// through activated).
bool ComposerWindow::handleTemplateListKey(QKeyEvent* key)
{
    const int count = m_templateList->count();
    if (count == 0 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int current = m_templateList->currentRow();
    const int rowHeight = std::max(1, m_templateList->sizeHintForRow(0));
    const int page = std::max(1, m_templateList->viewport()->height() / rowHeight);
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
            m_templateList->selectionModel()->select(m_templateList->currentIndex(),
                                                     QItemSelectionModel::ClearAndSelect);
        return true;
    default:
        return false;
    }
    target = std::clamp(target, 0, count - 1);
    const QModelIndex index = m_templateList->model()->index(target, 0);
    m_templateList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_templateList->scrollTo(index);
    return true;
}

// Creation: lists "Blank", the template packages and the letters in m_templateList, once.
void ComposerWindow::buildTemplateCatalogue()
{
    m_editor->setPictureSource([this](const QString& name) { return designPicture(name); });
    // Without a module folder there is no templates folder; never one relative to the
    // current directory.
    TemplateFolders folders{QString(), lettersFolder()};
    if (!moduleFolder().isEmpty())
        folders.templates = templatesFolder(moduleFolder());
    m_templateItems = mv::buildTemplateCatalogue(folders);
    for (const TemplateItem& item : std::as_const(m_templateItems)) {
        auto* entry = new QListWidgetItem(item.displayName);
        const TemplateListDelegate::Picture picture = listPicture(item);
        entry->setData(TemplateListDelegate::PictureRole, picture);
        if (picture == TemplateListDelegate::OwnPreview)
            entry->setData(TemplateListDelegate::PreviewRole, item.preview);
        // The whole name, where the caption is cut short.
        entry->setToolTip(plainToolTip(item.displayName));
        m_templateList->addItem(entry);
    }
}

// The user picked entry `index` of m_templateList: the message is rebuilt from that design
// around the placed photos, as one step that Undo takes back whole.
void ComposerWindow::applyTemplate(int index)
{
    if (index < 0 || index >= m_templateItems.size() || workingFolder().isEmpty())
        return;
    // A copy: an error box runs an event loop.
    const TemplateItem item = m_templateItems.at(index);
    const TemplateState before = templateState();

    m_loadingTemplate = true;
    const auto loaded = qScopeGuard([this] {
        m_loadingTemplate = false;
        m_clearingMessage = false;
    });
    // "Blank" asks first whether the photos come along; Cancel leaves the message as it is.
    const bool movePhotos = item.isBlank() && !m_placedFiles.isEmpty();
    if (movePhotos && !confirmMovingPhotos(this)) {
        selectTemplateEntry(m_appliedTemplate);
        return;
    }

    deleteTemplateFiles(workingFolder(), m_templateFiles);
    m_templateFiles.clear();
    m_templateSource.clear();
    m_designPictureNames.clear();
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
        resetEditorPage();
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
    document->appendUndoItem(new TemplateChange(this, before, templateState()));
    cursor.endEditBlock();
    m_loadingTemplate = false;
    updateMessageSize();
    if (!error.isEmpty())
        showError(this, error);
}

// A package or letter: unpacked into the working folder (the placed photos are never
// replaced), its design expanded around the photos and loaded. Throws TemplateError and
// TemplateReadError.
void ComposerWindow::applyPackage(const TemplateItem& item, QTextCursor& cursor)
{
    const ExtractedTemplate extracted = extractTemplate(item, workingFolder(), m_placedFiles);
    m_templateFiles = extracted.templateFiles;
    loadDesign(extracted.designPath, extracted.imageBlockMode, cursor);
}

// "Blank": a white page, holding the placed photos one after the other if the user wants them.
void ComposerWindow::applyBlank(QTextCursor& cursor, bool movePhotos)
{
    if (movePhotos) {
        QString error;
        const QString design = writeBlankDesign(workingFolder(), &error);
        if (design.isEmpty())
            throw TemplateError(Failure{error, QString()});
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
void ComposerWindow::loadDesign(const QString& designPath, bool imageBlockMode, QTextCursor& cursor)
{
    // The expansion names each photo by its file name; it is given names of its own for them,
    // which are then replaced by the photos' paths, so that the document names each placed
    // photo as m_placedFiles does whatever the files are called.
    const QString run = QUuid::createUuid().toString(QUuid::Id128);
    QStringList placeholders;
    for (qsizetype i = 0; i < m_placedFiles.size(); ++i)
        placeholders.append(QStringLiteral("mailvane-placed-%1-%2").arg(run).arg(i));

    TemplateExpansionInput input;
    input.placedFiles = placeholders;
    input.placedItemIds = m_placedItemIds;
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
        m_mailSettings.FromName, addressMark, m_mailSettings.UserName);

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
    senderFacts->place(nameMark, m_mailSettings.FromName, addressMark, m_mailSettings.UserName);
    rememberDesignPictures();
    // The page's margins and picture are the editor's, its colour is the design's.
    const QBrush designColour = design.rootFrame()->frameFormat().background();
    resetEditorPage();
    if (designColour.style() == Qt::SolidPattern) {
        QTextFrameFormat page = m_editor->document()->rootFrame()->frameFormat();
        page.setBackground(designColour.color());
        m_editor->document()->rootFrame()->setFrameFormat(page);
    }
}

// The expanded design with each placed photo named by its path in m_placedFiles.
QString ComposerWindow::namePlacedPictures(const QString& html, const QStringList& placeholders)
{
    return rewritePictureReferences(html, [&](const QString& value, bool) {
        const qsizetype photo = placeholders.indexOf(value);
        if (photo >= 0)
            return ReferenceAction{ReferenceAction::Replace, m_placedFiles.at(photo)};
        return ReferenceAction{};
    });
}

// Every picture the loaded design names, other than the placed photos: pictures, and the
// backgrounds of the page, tables, cells and text, however the design gave them (attributes or
// styles).
void ComposerWindow::rememberDesignPictures()
{
    const QSet<QString> photos(m_placedFiles.cbegin(), m_placedFiles.cend());
    for (const QTextFormat& format : m_editor->document()->allFormats()) {
        for (const int property :
             {int(QTextFormat::ImageName), int(QTextFormat::BackgroundImageUrl)}) {
            const QString name = format.stringProperty(property);
            if (!name.isEmpty() && !photos.contains(name))
                m_designPictureNames.insert(name);
        }
    }
}

// The editor's picture source. The design's pictures and the photos placed in the working
// folder come from the working folder only (JPEG, BMP and GIF); anything else, or a missing
// file, is shown as a dotted frame at the size the document asks for. A picture the user placed
// from elsewhere is left to the editor.
QImage ComposerWindow::designPicture(const QString& name)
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
            const bool designs = m_loadingTemplate ? !m_placedFiles.contains(path)
                                                   : m_designPictureNames.contains(wanted.name);
            if (!designs && m_placedFiles.contains(path)) {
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

// Destruction: frees the pictures used to draw the template list.
void ComposerWindow::releaseTemplateListPictures()
{
    if (m_templateListPainter)
        m_templateListPainter->clearPictures();
}

// Destruction: the files of the template applied last, folders included (clearing the
// working folder takes only the files directly in it).
void ComposerWindow::removeTemplateFiles()
{
    deleteTemplateFiles(workingFolder(), m_templateFiles);
    m_templateFiles.clear();
}

// Destruction: the descriptions are read into memory while the catalogue is built; no reader
// stays open.
void ComposerWindow::closeXmlReader() {}

// Destruction: frees the record of every template list entry and empties the list.
void ComposerWindow::releaseTemplateItems()
{
    const QSignalBlocker quiet(m_templateList->selectionModel());
    m_templateList->clear();
    m_templateItems.clear();
}

} // namespace mv
