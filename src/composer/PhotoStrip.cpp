#include "composer/PhotoStrip.h"

#include "hostlink/HostApi.h"
#include "hostlink/HostBitmap.h"
#include "hostlink/HostCallLock.h"
#include "photos/core/StripDrag.h"

#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <mutex>

namespace mv {

namespace {

// The size the host fits thumbnails into, in the strip's own pixels; the cells are 66 x 66.
constexpr int kThumbnailSize = 64;

} // namespace

PhotoStrip::PhotoStrip(PhotoGrid* grid, const HostItemList* items, QObject* parent)
    : QObject(parent), m_grid(grid), m_items(items)
{
    connect(m_grid, &PhotoGrid::drawCell, this, &PhotoStrip::drawCell);
    connect(m_grid, &PhotoGrid::mouseDown, this,
            [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos) {
                m_pressPoint = pos;
                m_pressed = true;
            });
    connect(m_grid, &PhotoGrid::mouseMove, this, &PhotoStrip::mouseMove);
    connect(m_grid, &PhotoGrid::mouseUp, this, [this] { m_pressed = false; });
    m_grid->setCellName([this](int, int row) { return photoName(row); });
    connect(m_grid, &PhotoGrid::cellChosen, this, [this](int, int row) {
        if (row < m_items->count())
            emit photoChosen(*m_items->at(row));
    });
}

// A cell's name for screen readers: its photo's file name.
QString PhotoStrip::photoName(int row) const
{
    const MvGetImagePathByIDFn imagePath = hostApi().GetImagePathByID;
    if (row >= m_items->count() || !imagePath)
        return tr("No photo");
    char buffer[MV_PATH_BUFFER_SIZE] = {};
    {
        std::lock_guard lock(HostCallLock);
        imagePath(m_items->at(row)->id, buffer, MV_PATH_BUFFER_SIZE);
    }
    buffer[MV_PATH_BUFFER_SIZE - 1] = '\0';
    return QFileInfo(QFile::decodeName(buffer)).fileName();
}

PhotoStrip::~PhotoStrip()
{
    release();
}

void PhotoStrip::release()
{
    if (m_thumbnailListener)
        m_thumbnailListener(nullptr, nullptr);
    m_thumbnailListener = nullptr;
    m_thumbnailCache.clear();
    m_readyThumbnails.clear();
}

std::optional<HostItemRecord> PhotoStrip::draggedPhoto(const QList<QUrl>& urls) const
{
    if (m_dragRunning && urls == m_draggedUrls)
        return m_draggedItem;
    return std::nullopt;
}

// One cell of the strip: the selection as a rounded rectangle, the thumbnail centred on it, and
// while the strip has the focus a dotted frame over both, so that the keyboard's user sees which
// photo Enter places (the current cell is always the selected one, with or without the focus).
void PhotoStrip::drawCell(QPainter* painter, int, int row, const QRect& rect,
                          PhotoGrid::CellState state)
{
    const QPalette& colours = m_grid->palette();
    if (state & PhotoGrid::CellSelected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(colours.color(QPalette::Highlight));
        painter->setBrush(colours.color(QPalette::Highlight));
        painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
    const QImage thumbnail = row < m_items->count() ? thumbnailForRow(row) : QImage();
    if (!thumbnail.isNull()) {
        const QSize size = thumbnail.deviceIndependentSize().toSize();
        painter->drawImage(QPoint(rect.left() + rect.width() / 2 - size.width() / 2,
                                  rect.top() + rect.height() / 2 - size.height() / 2),
                           thumbnail);
    }
    if (state & PhotoGrid::CellFocused) {
        painter->save();
        painter->setPen(
            QPen(colours.color((state & PhotoGrid::CellSelected) ? QPalette::HighlightedText
                                                                 : QPalette::Text),
                 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

// The thumbnail of a strip row, from the cache or the host. Only the rows on screen stay cached
// (the fully visible ones and the one partly visible below them), so that the memory does not
// grow with the host's list.
QImage PhotoStrip::thumbnailForRow(int row)
{
    const auto cached =
        std::find_if(m_thumbnailCache.begin(), m_thumbnailCache.end(),
                     [row](const CachedThumbnail& entry) { return entry.row == row; });
    const QImage thumbnail = cached != m_thumbnailCache.end() ? cached->image : fetchThumbnail(row);
    evictThumbnails();
    return thumbnail;
}

// Asks the host for a row's thumbnail. A host that tells when a thumbnail is ready answers at
// once, with nothing while it makes the thumbnail; nothing is kept then, and the row is painted
// again when the host says so (thumbnailReady).
QImage PhotoStrip::fetchThumbnail(int row)
{
    const MvGetThumbnailByIDFn thumbnailOf = hostApi().GetThumbnailByID;
    if (!thumbnailOf || row < 0 || row >= m_items->count())
        return {};
    listenForThumbnails();
    const int32_t id = m_items->at(row)->id;
    HostBitmap bitmap;
    {
        std::lock_guard lock(HostCallLock);
        thumbnailOf(id, thumbnailCellSize(), bitmap.c());
    }
    QImage thumbnail = bitmap.image();
    thumbnail.setDevicePixelRatio(m_grid->devicePixelRatioF());
    const bool final = !m_thumbnailListener || !thumbnail.isNull() || m_readyThumbnails.remove(id);
    if (final)
        m_thumbnailCache.push_back({row, thumbnail});
    return thumbnail;
}

// Thumbnails as sharp as the screen: a strip shown at twice the density asks for twice the
// pixels, drawn in the same 64-point box.
int PhotoStrip::thumbnailCellSize() const
{
    return qRound(kThumbnailSize * m_grid->devicePixelRatioF());
}

void PhotoStrip::evictThumbnails()
{
    const int top = m_grid->topRow();
    const int bottom = top + m_grid->visibleRowCount();
    std::erase_if(m_thumbnailCache, [top, bottom](const CachedThumbnail& entry) {
        return entry.row < top || entry.row > bottom;
    });
}

// With a host that offers it, the strip never waits for a thumbnail to be made.
void PhotoStrip::listenForThumbnails()
{
    if (m_thumbnailListener || !hostApi().SetThumbnailReadyHandler)
        return;
    m_thumbnailListener = hostApi().SetThumbnailReadyHandler;
    m_thumbnailListener(&PhotoStrip::thumbnailReadyHandler, this);
}

void PhotoStrip::thumbnailReadyHandler(void* context, int32_t id, int32_t)
{
    try {
        static_cast<PhotoStrip*>(context)->thumbnailReady(id);
    } catch (...) {
        // Nothing may unwind into the host.
    }
}

// The host has the thumbnail of item id: the rows on screen that show it are painted again,
// which asks for it.
void PhotoStrip::thumbnailReady(int32_t id)
{
    std::erase_if(m_thumbnailCache, [this, id](const CachedThumbnail& entry) {
        return m_items->at(entry.row)->id == id;
    });
    const int top = m_grid->topRow();
    const int bottom = std::min(top + m_grid->visibleRowCount(), m_items->count() - 1);
    for (int row = top; row <= bottom; ++row) {
        if (m_items->at(row)->id != id)
            continue;
        m_readyThumbnails.insert(id);
        m_grid->update(m_grid->model()->index(row, 0));
    }
}

void PhotoStrip::mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                           const QPoint& pos)
{
    if (m_pressed && startsStripDrag(buttons, modifiers, m_pressPoint, pos))
        dragPhoto();
}

// Drags the photo of the strip's current row out as a copy of its file, which a file manager or
// another program takes like any file. Dropped on the message editor it goes through the resize
// dialog instead (draggedPhoto).
void PhotoStrip::dragPhoto()
{
    const int row = m_grid->row();
    const MvGetImagePathByIDFn imagePath = hostApi().GetImagePathByID;
    if (row >= m_items->count() || !imagePath)
        return;
    const HostItemRecord item = *m_items->at(row);
    char buffer[MV_PATH_BUFFER_SIZE] = {};
    imagePath(item.id, buffer, MV_PATH_BUFFER_SIZE);
    buffer[MV_PATH_BUFFER_SIZE - 1] = '\0';
    const QString path = QFile::decodeName(buffer);
    if (path.isEmpty())
        return;

    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    auto* drag = new QDrag(m_grid);
    drag->setMimeData(data);
    m_draggedItem = item;
    m_draggedUrls = data->urls();
    m_dragRunning = true;
    const auto stopped = qScopeGuard([this] {
        m_dragRunning = false;
        m_draggedUrls.clear();
    });
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace mv
