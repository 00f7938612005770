#include "editor/MessageEditor.h"

#include "editor/FittedPictures.h"
#include "editor/LazyPictures.h"
#include "editor/ShownPictures.h"
#include "editor/TabKey.h"
#include "editor/TextEditing.h"
#include "platform/PlainText.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv {

namespace {

bool hasWords(const QString& text)
{
    for (QChar c : text) {
        if (!c.isSpace() && c != QChar::ObjectReplacementCharacter)
            return true;
    }
    return false;
}

// A clipboard holding a picture together with its web address or an img element is a picture;
// one that also holds words is text. The pictures the HTML names are asked of `pictures` (the
// editor's document), never read by a document of its own.
bool holdsText(const QMimeData* source, const QTextDocument* pictures)
{
    const QString text = source->text().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const bool onlyAddress =
        !text.contains(QLatin1Char(' ')) && url.isValid() && !url.scheme().isEmpty();
    if (hasWords(text) && !onlyAddress)
        return true;
    return source->hasHtml() &&
           hasWords(QTextDocumentFragment::fromHtml(source->html(), pictures).toPlainText());
}

bool isWebLink(const QUrl& url)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

// Takes a background picture out of `format` when `keep` refuses its name, with the picture the
// editor drew for it. True when it did.
bool dropBackground(QTextFormat& format, const MessageEditor::PictureFilter& keep)
{
    const QString name = format.stringProperty(QTextFormat::BackgroundImageUrl);
    if (name.isEmpty() || keep(name))
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    if (format.background().style() == Qt::TexturePattern)
        format.clearBackground();
    return true;
}

bool dropBackgrounds(QTextFrame* frame, const MessageEditor::PictureFilter& keep)
{
    bool dropped = false;
    QTextFrameFormat frameFormat = frame->frameFormat();
    if (dropBackground(frameFormat, keep)) {
        frame->setFrameFormat(frameFormat);
        dropped = true;
    }
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (cell.row() == row && cell.column() == column &&
                    dropBackground(cellFormat, keep)) {
                    cell.setFormat(cellFormat);
                    dropped = true;
                }
            }
        }
    }
    for (QTextFrame* child : frame->childFrames())
        dropped = dropBackgrounds(child, keep) || dropped;
    return dropped;
}

// The backgrounds of a document (of frames, tables, cells, paragraphs and text) whose pictures
// `keep` refuses go: pasted rich text keeps only the pictures the composer accepts, whatever
// element names them. True when one went.
bool dropBackgrounds(QTextDocument& document, const MessageEditor::PictureFilter& keep)
{
    bool dropped = dropBackgrounds(document.rootFrame(), keep);
    QList<std::pair<QTextCursor, QTextCharFormat>> texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat blockFormat = block.blockFormat();
        if (dropBackground(blockFormat, keep)) {
            cursor.setBlockFormat(blockFormat);
            dropped = true;
        }
        QTextCharFormat blockCharFormat = block.charFormat();
        if (dropBackground(blockCharFormat, keep)) {
            cursor.setBlockCharFormat(blockCharFormat);
            dropped = true;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (!dropBackground(format, keep))
                continue;
            QTextCursor text(&document);
            text.setPosition(it.fragment().position());
            text.setPosition(it.fragment().position() + it.fragment().length(),
                             QTextCursor::KeepAnchor);
            texts.append({text, format});
        }
    }
    // Afterwards: a changed format may join fragments while they are being walked.
    for (auto& [text, format] : texts)
        text.setCharFormat(format);
    return dropped || !texts.isEmpty();
}

} // namespace

MessageEditor::MessageEditor(QWidget* parent)
    : QTextEdit(parent), m_lazyPictures(new LazyPictures(this))
{
    setObjectName(QStringLiteral("WYSIWYGEditor"));
    viewport()->setMouseTracking(true);
    new FittedPictures(document()->documentLayout());
}

void MessageEditor::setPictureSource(PictureSource source)
{
    m_pictureSource = std::move(source);
    forgetCachedPictures();
}

void MessageEditor::forgetCachedPictures()
{
    m_pictureCache.clear();
    m_pageWidePictures.clear();
    m_fittedPictures.clear();
}

int MessageEditor::pagePixelWidth() const
{
    // Before it is shown the editor has no width of its own yet: pictures are held whole, and
    // fitted once it is shown (resizeEvent).
    if (!isVisible())
        return std::numeric_limits<int>::max() / 4;
    const qreal page = viewport()->width() - 2 * document()->documentMargin();
    return std::max(1, int(std::ceil(page * devicePixelRatioF())));
}

QImage MessageEditor::fitToPage(QImage picture) const
{
    if (picture.isNull())
        return picture;
    const int limit = pagePixelWidth();
    if (picture.width() > limit) {
        picture = picture.scaledToWidth(limit, Qt::SmoothTransformation);
    }
    // Shown at its own size, or as wide as the page when it is wider.
    const qreal page = limit / devicePixelRatioF();
    picture.setDevicePixelRatio(picture.width() > page ? picture.width() / page : 1.0);
    return picture;
}

void MessageEditor::addPicture(const QString& name, const QImage& picture)
{
    const int limit = pagePixelWidth();
    const QImage held = fitToPage(picture);
    m_fittedWidth = limit;
    if (picture.width() >= limit)
        m_pageWidePictures.insert(name, limit);
    else
        m_pageWidePictures.remove(name);
    m_fittedPictures.insert(name);
    m_pictureCache.insert(name, held);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), held);
}

void MessageEditor::addPicture(const QString& name, QSize size, PictureDecoder decode)
{
    m_fittedWidth = pagePixelWidth();
    m_pageWidePictures.remove(name);
    m_fittedPictures.remove(name);
    m_pictureCache.remove(name);
    m_lazyPictures->add(name, size, std::move(decode));
}

int MessageEditor::decodingPictures() const
{
    return m_lazyPictures->decoding();
}

bool MessageEditor::holdsDecodedPicture(const QString& name) const
{
    return m_lazyPictures->isDecoded(name);
}

void MessageEditor::resizeEvent(QResizeEvent* event)
{
    // Before the document is laid out for the new width, so that it is laid out once. Pictures
    // are decoded again only once the size has stayed a moment, not at every step of a drag.
    if (m_fittedWidth > 0 && pagePixelWidth() != m_fittedWidth) {
        refitPictures(false);
        if (!m_refitTimer) {
            m_refitTimer = new QTimer(this);
            m_refitTimer->setSingleShot(true);
            m_refitTimer->setInterval(250);
            connect(m_refitTimer, &QTimer::timeout, this, [this] { refitPictures(true); });
        }
        m_refitTimer->start();
    }
    QTextEdit::resizeEvent(event);
}

// With `reload`, a picture held narrower than it is and now narrower than the page is asked for
// again (decoded once at the new width); the others keep their pixels (fewer when the page is
// narrower) and are shown at the new page width.
void MessageEditor::refitPictures(bool reload)
{
    const int limit = pagePixelWidth();
    m_fittedWidth = limit;
    QSet<QString> shown;
    for (const ShownPicture& picture : shownPictures(*document()))
        shown.insert(picture.name);
    bool changed = false;
    for (auto it = m_pictureCache.begin(); it != m_pictureCache.end(); ++it) {
        if (!m_fittedPictures.contains(it.key()))
            continue;
        QImage picture = it.value();
        const auto wide = m_pageWidePictures.constFind(it.key());
        if (reload && wide != m_pageWidePictures.constEnd() && *wide < limit && m_pictureSource &&
            shown.contains(it.key())) {
            const QImage again = m_pictureSource(it.key());
            if (!again.isNull()) {
                picture = again;
                if (again.width() < limit)
                    m_pageWidePictures.remove(it.key());
                else
                    m_pageWidePictures[it.key()] = limit;
            }
        }
        if (picture.width() > limit)
            m_pageWidePictures[it.key()] = limit;
        it.value() = fitToPage(picture);
        document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        changed = true;
    }
    if (m_lazyPictures->refit(reload))
        changed = true;
    if (changed)
        document()->markContentsDirty(0, document()->characterCount());
}

// The one door of every resource the document reads, whatever named it (an img, a background
// attribute, a style, a design, pasted or dropped HTML) and whenever (parsing, layout, paint).
// Never an empty answer: with none the document would read the local file itself, without a
// limit, following links, waiting on a named pipe.
QVariant MessageEditor::loadResource(int type, const QUrl& name)
{
    // A message shows pictures only: a style sheet or page a design names is never read.
    if (type != QTextDocument::ImageResource)
        return QVariant(QString());
    const QString key = name.toString();
    // A photo held by size whose resource the document let go of (cleared).
    if (m_lazyPictures->contains(key))
        return m_lazyPictures->shown(key);
    auto cached = m_pictureCache.constFind(key);
    if (cached == m_pictureCache.constEnd()) {
        QImage picture = m_pictureSource ? m_pictureSource(key) : QImage();
        if (picture.isNull()) {
            picture = missingPicture(QSize(), devicePixelRatioF());
        } else {
            const int limit = pagePixelWidth();
            m_fittedWidth = limit;
            if (picture.width() >= limit)
                m_pageWidePictures.insert(key, limit);
            m_fittedPictures.insert(key);
            picture = fitToPage(picture);
        }
        cached = m_pictureCache.insert(key, picture);
    }
    return *cached;
}

QImage MessageEditor::missingPicture(QSize size, qreal ratio)
{
    constexpr QSize kMissingPictureSize(80, 60);
    if (size.width() <= 0)
        size.setWidth(kMissingPictureSize.width());
    if (size.height() <= 0)
        size.setHeight(kMissingPictureSize.height());
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    const auto dot = [&](int x, int y) {
        painter.fillRect(QRectF(x, y, 1, 1), (x + y) % 2 ? Qt::white : Qt::black);
    };
    for (int x = 0; x < size.width(); ++x) {
        dot(x, 0);
        dot(x, size.height() - 1);
    }
    for (int y = 1; y < size.height() - 1; ++y) {
        dot(0, y);
        dot(size.width() - 1, y);
    }
    return picture;
}

bool MessageEditor::canInsertFromMimeData(const QMimeData* source) const
{
    // Files are offered to the drop handler, so a drag of files alone must be accepted too.
    return source->hasImage() || (source->hasUrls() && m_fileDropHandler) ||
           QTextEdit::canInsertFromMimeData(source);
}

void MessageEditor::insertFromMimeData(const QMimeData* source)
{
    if (source->hasUrls() && m_fileDropHandler && m_fileDropHandler(source->urls()))
        return;
    if (source->hasImage() && !holdsText(source, document())) {
        const QImage bitmap = qvariant_cast<QImage>(source->imageData());
        if (!bitmap.isNull()) {
            emit bitmapPasted(bitmap);
            return;
        }
    }
    if (source->hasUrls() && !source->hasHtml() && insertWebLinks(source->urls()))
        return;
    if (acceptRichText() && insertRichText(source))
        return;
    QTextEdit::insertFromMimeData(source);
}

// As the editor itself reads rich text, with the pictures the composer refuses left out.
bool MessageEditor::insertRichText(const QMimeData* source)
{
    static const QString qtRichText = QStringLiteral("application/x-qrichtext");
    QTextDocumentFragment fragment;
    if (source->hasFormat(qtRichText)) {
        fragment = QTextDocumentFragment::fromHtml(
            QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") +
                QString::fromUtf8(source->data(qtRichText)),
            document());
    } else if (source->hasHtml()) {
        fragment = QTextDocumentFragment::fromHtml(source->html(), document());
    } else {
        return false;
    }
    QTextDocument scratch;
    // Its pictures, if it ever asked, come through the same door as the editor's.
    scratch.setResourceProvider(
        [this](const QUrl& name) { return loadResource(QTextDocument::ImageResource, name); });
    QTextCursor(&scratch).insertFragment(fragment);
    const QList<ShownPicture> pictures = shownPictures(scratch);
    QStringList kept;
    bool refused = false;
    for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
        if (!m_pictureFilter || m_pictureFilter(it->name)) {
            kept.prepend(it->name);
            continue;
        }
        QTextCursor picture(&scratch);
        picture.setPosition(it->position);
        picture.setPosition(it->position + 1, QTextCursor::KeepAnchor);
        picture.removeSelectedText();
        refused = true;
    }
    if (m_pictureFilter && dropBackgrounds(scratch, m_pictureFilter))
        refused = true;
    if (refused)
        fragment = QTextDocumentFragment(&scratch);
    QTextCursor cursor = textCursor();
    cursor.insertFragment(fragment);
    setTextCursor(cursor);
    ensureCursorVisible();
    if (!kept.isEmpty())
        emit picturesInserted(kept);
    return true;
}

bool MessageEditor::insertWebLinks(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || !std::all_of(urls.begin(), urls.end(), isWebLink))
        return false;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < urls.size(); ++i) {
        if (i > 0)
            cursor.insertText(QStringLiteral(" "));
        const QString address = urls[i].toString();
        const QString text = urls[i].scheme() == QLatin1String("mailto") ? urls[i].path() : address;
        cursor.insertText(text, hyperlinkFormat(cursor.charFormat(), address));
        endLinkAtCursor(cursor);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void MessageEditor::keyPressEvent(QKeyEvent* event)
{
    if (m_keyHandler && m_keyHandler(event)) {
        event->accept();
        return;
    }
    const TabKeyResult tab = handleTabKey(*this, *event);
    if (tab != TabKeyResult::NotTab) {
        // QTextEdit keeps Tab for itself; the widget's own focus move is the one wanted here.
        if (tab != TabKeyResult::Done)
            QWidget::focusNextPrevChild(tab == TabKeyResult::FocusNext);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Control)
        showLinkPointer(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers());
}

void MessageEditor::keyReleaseEvent(QKeyEvent* event)
{
    QTextEdit::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Control)
        showLinkPointer(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers());
}

void MessageEditor::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ControlModifier) {
            const QString target = anchorAt(position);
            if (!target.isEmpty()) {
                event->accept();
                emit linkActivated(target);
                return;
            }
        }
        if (!(event->modifiers() & Qt::ShiftModifier) && selectPictureAt(position)) {
            event->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void MessageEditor::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    showLinkPointer(event->position().toPoint(), event->modifiers());
}

void MessageEditor::showLinkPointer(const QPoint& position, Qt::KeyboardModifiers modifiers)
{
    const QString target = anchorAt(position);
    const bool overLink = !target.isEmpty();
    viewport()->setCursor(overLink && (modifiers & Qt::ControlModifier) ? Qt::PointingHandCursor
                                                                        : Qt::IBeamCursor);
    // The address is whatever the pasted text said: shown as the characters it is.
    viewport()->setToolTip(
        overLink ? plainToolTip(target + QLatin1Char('\n') + tr("Ctrl+click to follow the link"))
                 : QString());
}

QRectF MessageEditor::pictureArea(int position) const
{
    QTextCursor picture(document());
    picture.setPosition(position);
    picture.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (picture.selectedText() != QString(QChar::ObjectReplacementCharacter) ||
        !picture.charFormat().isImageFormat())
        return {};
    const QTextBlock block = picture.block();
    const int inBlock = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    // Lines lie relative to their layout; the block's rectangle is in document coordinates.
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft() -
                           block.layout()->boundingRect().topLeft() -
                           QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const qreal left = line.cursorToX(inBlock);
    const qreal right = line.cursorToX(inBlock + 1);
    // A picture stands on the line's base line and is at most as high as the line.
    const QTextImageFormat format = picture.charFormat().toImageFormat();
    qreal height = format.height();
    if (height <= 0) {
        const QVariant shown =
            document()->resource(QTextDocument::ImageResource, QUrl(format.name()));
        height = shown.typeId() == QMetaType::QImage
                     ? shown.value<QImage>().deviceIndependentSize().height()
                     : line.ascent();
    }
    height = std::min(height, line.ascent());
    return QRectF(origin.x() + left, origin.y() + line.y() + line.ascent() - height, right - left,
                  height);
}

// Selects the picture under `position` unless it is selected already (a press on a selected
// picture may start dragging it). True when it selected one.
bool MessageEditor::selectPictureAt(const QPoint& position)
{
    const QTextCursor at = cursorForPosition(position);
    for (int candidate : {at.position() - 1, at.position()}) {
        if (candidate < 0 || !pictureArea(candidate).contains(position))
            continue;
        const QTextCursor current = textCursor();
        if (current.selectionStart() == candidate && current.selectionEnd() == candidate + 1)
            return false;
        QTextCursor picture(document());
        picture.setPosition(candidate);
        picture.setPosition(candidate + 1, QTextCursor::KeepAnchor);
        setTextCursor(picture);
        return true;
    }
    return false;
}

// A selected picture gets a frame with handles at its corners, as in other editors.
void MessageEditor::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    const QTextCursor cursor = textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() != 1)
        return;
    const QRectF area = pictureArea(cursor.selectionStart());
    if (area.isEmpty())
        return;
    QPainter painter(viewport());
    const QColor colour = palette().color(QPalette::Highlight);
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    constexpr qreal kHandle = 6;
    for (const QPointF& corner :
         {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        painter.fillRect(
            QRectF(corner - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)), colour);
}

void MessageEditor::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_menuFactory) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    QTextCursor at = textCursor();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // A right click outside the selection moves the caret there, as in other editors.
        const QTextCursor clicked = cursorForPosition(event->pos());
        const bool inSelection = at.hasSelection() && clicked.position() >= at.selectionStart() &&
                                 clicked.position() <= at.selectionEnd();
        if (!inSelection && !selectPictureAt(event->pos()))
            setTextCursor(clicked);
        at = clicked;
    }
    std::unique_ptr<QMenu> menu(m_menuFactory(at));
    if (menu)
        menu->exec(event->globalPos());
}

} // namespace mv
