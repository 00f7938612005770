#include "editor/LazyPictures.h"

#include "editor/MessageEditor.h"
#include "editor/ShownPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv {

namespace {

// Pictures are decoded at most as wide as the page, whatever their height.
constexpr int kTallestPicture = 1 << 20;
// Decoded within this many screens of the view, dropped beyond kKeptScreens: scrolling by a
// screen finds the next pictures ready, and scrolling back and forth does not decode again.
constexpr qreal kNearScreens = 1;
constexpr qreal kKeptScreens = 3;
// Changes of the view are gathered for this long before the pictures follow them: placing many
// photos or dragging the scroll bar decodes only what stays in view.
constexpr int kSettleMilliseconds = 50;

// Where the picture at `position` lies in the document: the line that holds it.
QRectF lineArea(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const QRectF blockArea = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    const QTextLine line =
        layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    if (!line.isValid())
        return blockArea;
    // Lines lie relative to their layout; the block's rectangle is in document coordinates.
    const qreal top = blockArea.top() - layout->boundingRect().top() + line.y();
    return QRectF(blockArea.left(), top, blockArea.width(), line.height());
}

} // namespace

LazyPictures::LazyPictures(MessageEditor* editor)
    : QObject(editor), m_editor(editor), m_updateTimer(new QTimer(this))
{
    m_workers.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(kSettleMilliseconds);
    connect(m_updateTimer, &QTimer::timeout, this, &LazyPictures::update);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyPictures::schedule);
    connect(editor->document(), &QTextDocument::contentsChanged, this, &LazyPictures::schedule);
}

LazyPictures::~LazyPictures()
{
    // The decodes post to this object: none may outlive it.
    m_workers.clear();
    m_workers.waitForDone();
}

QSizeF LazyPictures::shownSize(QSize size, int limit) const
{
    // As MessageEditor::fitToPage(): at its own size, or as wide as the page when it is wider.
    const qreal page = limit / m_editor->devicePixelRatioF();
    if (size.width() <= page)
        return QSizeF(size);
    return QSizeF(page, size.height() * page / size.width());
}

QSize LazyPictures::heldSize(QSize size, int limit) const
{
    // As decodeCheckedPicture() fits a picture into (limit, kTallestPicture).
    return size.width() <= limit ? size
                                 : size.scaled(QSize(limit, kTallestPicture), Qt::KeepAspectRatio);
}

// A light grey area with a darker edge, one bit a pixel, of the size and density the picture
// will have: the layout does not move when the picture arrives.
QImage LazyPictures::placeholder(QSize size, int limit) const
{
    const QSize held = heldSize(size, limit);
    const qreal ratio = held.width() / shownSize(size, limit).width();
    const QString key = QStringLiteral("%1x%2@%3").arg(held.width()).arg(held.height()).arg(ratio);
    auto found = m_placeholders.constFind(key);
    if (found != m_placeholders.constEnd())
        return *found;
    QImage area(held, QImage::Format_Mono);
    if (area.isNull())
        return area;
    area.setColorTable({qRgb(236, 236, 236), qRgb(200, 200, 200)});
    area.fill(0);
    for (int x = 0; x < held.width(); ++x) {
        area.setPixel(x, 0, 1);
        area.setPixel(x, held.height() - 1, 1);
    }
    for (int y = 0; y < held.height(); ++y) {
        area.setPixel(0, y, 1);
        area.setPixel(held.width() - 1, y, 1);
    }
    area.setDevicePixelRatio(ratio);
    return *m_placeholders.insert(key, area);
}

// The picture as the document is to show it at page width `limit`: its pixels (scaled down when
// held wider), a missing-picture frame, or its placeholder.
QImage LazyPictures::present(const Picture& picture, int limit) const
{
    const QSizeF shown = shownSize(picture.size, limit);
    if (picture.failed)
        return MessageEditor::missingPicture(shown.toSize(), m_editor->devicePixelRatioF());
    if (picture.pixels.isNull())
        return placeholder(picture.size, limit);
    QImage pixels = picture.pixels;
    const QSize held = heldSize(picture.size, limit);
    if (pixels.width() > held.width())
        pixels = pixels.scaled(held, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixels.setDevicePixelRatio(pixels.width() / shown.width());
    return pixels;
}

void LazyPictures::setResource(const QString& name, const QImage& image)
{
    m_editor->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
}

void LazyPictures::add(const QString& name, QSize size, Decoder decode)
{
    Picture& picture = m_pictures[name];
    if (picture.wanted)
        *picture.wanted = false;
    picture = Picture();
    picture.size = size;
    picture.decode = std::move(decode);
    setResource(name, placeholder(size, m_editor->pagePixelWidth()));
    schedule();
}

QImage LazyPictures::shown(const QString& name) const
{
    auto found = m_pictures.constFind(name);
    if (found == m_pictures.constEnd())
        return {};
    return present(*found, m_editor->pagePixelWidth());
}

bool LazyPictures::isDecoded(const QString& name) const
{
    auto found = m_pictures.constFind(name);
    return found != m_pictures.constEnd() && !found->pixels.isNull() && found->decodedWidth > 0;
}

bool LazyPictures::refit(bool reload)
{
    const int limit = m_editor->pagePixelWidth();
    // Placeholders of the old width stay with the document only while it still shows them.
    m_placeholders.clear();
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        Picture& picture = it.value();
        if (!picture.pixels.isNull()) {
            if (reload && picture.pixels.width() < heldSize(picture.size, limit).width())
                picture.decodedWidth = 0;
            picture.pixels = present(picture, limit);
            setResource(it.key(), picture.pixels);
        } else {
            setResource(it.key(), present(picture, limit));
        }
    }
    schedule();
    return !m_pictures.isEmpty();
}

void LazyPictures::schedule()
{
    if (!m_pictures.isEmpty() && !m_updateTimer->isActive())
        m_updateTimer->start();
}

// Decodes the pictures near the view, nearest first, and drops the pixels of those far from it
// (or no longer in the document).
void LazyPictures::update()
{
    if (!m_editor->isVisible() || m_pictures.isEmpty())
        return;
    const QTextDocument& document = *m_editor->document();
    const int limit = m_editor->pagePixelWidth();
    const qreal top = m_editor->verticalScrollBar()->value();
    const qreal screen = std::max(1, m_editor->viewport()->height());
    const qreal bottom = top + screen;
    QHash<QString, qreal> near;
    QSet<QString> kept;
    QSet<qint64> placeholders;
    for (const QImage& area : std::as_const(m_placeholders))
        placeholders.insert(area.cacheKey());
    bool relayout = false;
    for (const ShownPicture& shown : shownPictures(document)) {
        if (!m_pictures.contains(shown.name)) {
            // Our placeholder under another name (a placed photo renamed to its scaled copy):
            // that picture is asked of the editor's picture source instead.
            const QVariant held = document.resource(QTextDocument::ImageResource, QUrl(shown.name));
            if (held.typeId() == QMetaType::QImage &&
                placeholders.contains(held.value<QImage>().cacheKey())) {
                m_editor->document()->addResource(QTextDocument::ImageResource, QUrl(shown.name),
                                                  QVariant());
                relayout = true;
            }
            continue;
        }
        const QRectF area = lineArea(document, shown.position);
        const qreal distance = area.bottom() < top   ? top - area.bottom()
                               : area.top() > bottom ? area.top() - bottom
                                                     : 0;
        if (distance <= kNearScreens * screen) {
            auto previous = near.find(shown.name);
            if (previous == near.end())
                near.insert(shown.name, distance);
            else
                *previous = std::min(*previous, distance);
        }
        if (distance <= kKeptScreens * screen)
            kept.insert(shown.name);
    }
    QList<std::pair<qreal, QString>> wanted;
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        Picture& picture = it.value();
        if (!kept.contains(it.key())) {
            if (picture.wanted)
                *picture.wanted = false;
            if (!picture.pixels.isNull()) {
                picture.pixels = QImage();
                picture.decodedWidth = 0;
                setResource(it.key(), present(picture, limit));
            }
            continue;
        }
        const auto distance = near.constFind(it.key());
        if (distance == near.constEnd() || picture.failed)
            continue;
        if (picture.job != 0) {
            // Asked for while it was near before: still wanted.
            *picture.wanted = true;
            continue;
        }
        if (picture.pixels.isNull() || picture.decodedWidth == 0)
            wanted.append({*distance, it.key()});
    }
    std::sort(wanted.begin(), wanted.end());
    for (const auto& [distance, name] : std::as_const(wanted))
        start(name, m_pictures[name], limit);
    if (relayout)
        m_editor->document()->markContentsDirty(0, document.characterCount());
}

void LazyPictures::start(const QString& name, Picture& picture, int limit)
{
    picture.job = ++m_jobs;
    picture.wanted = std::make_shared<std::atomic_bool>(true);
    ++m_decoding;
    m_workers.start([this, name, job = picture.job, limit, decode = picture.decode,
                     wanted = picture.wanted] {
        // Gone far from the view again before a worker was free: not decoded.
        const bool done = wanted->load();
        const QImage image = done ? decode(QSize(limit, kTallestPicture)) : QImage();
        QMetaObject::invokeMethod(
            this, [this, name, job, limit, image, done] { arrived(name, job, limit, image, done); },
            Qt::QueuedConnection);
    });
}

void LazyPictures::arrived(const QString& name, quint64 job, int limit, const QImage& image,
                           bool done)
{
    --m_decoding;
    auto found = m_pictures.find(name);
    if (found == m_pictures.end() || found->job != job) {
        schedule();
        return;
    }
    Picture& picture = *found;
    picture.job = 0;
    if (!done) {
        schedule();
        return;
    }
    const int now = m_editor->pagePixelWidth();
    const QImage before = present(picture, now);
    if (image.isNull()) {
        picture.failed = true;
    } else {
        picture.pixels = image;
        picture.decodedWidth = limit;
    }
    const QImage after = present(picture, now);
    if (!picture.failed)
        picture.pixels = after;
    setResource(name, after);
    // Not the size its header said (a decoder of another mind): laid out again.
    if (before.deviceIndependentSize().toSize() != after.deviceIndependentSize().toSize())
        m_editor->document()->markContentsDirty(0, m_editor->document()->characterCount());
    m_editor->viewport()->update();
    // The page grew meanwhile: decoded again at its width when still near.
    if (limit != now && !picture.failed &&
        picture.pixels.width() < heldSize(picture.size, now).width())
        picture.decodedWidth = 0;
    schedule();
}

} // namespace mv
