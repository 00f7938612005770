#pragma once

#include "hostlink/HostItemList.h"
#include "mailvane/plugin_api.h"
#include "widgets/PhotoGrid.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace mv {

// The photo strip ("PhotosList"): one row per host item, its thumbnail asked of the host and
// cached for the rows on screen only, painted again when the host says a thumbnail is ready, and
// a photo dragged out of it as a copy of its file.
class PhotoStrip : public QObject
{
    Q_OBJECT

  public:
    // The grid and the host's item list are the window's.
    PhotoStrip(PhotoGrid* grid, const HostItemList* items, QObject* parent = nullptr);
    ~PhotoStrip() override;

    // Destruction: the host stops calling back, and the cached thumbnails go.
    void release();
    // The photo being dragged out of the strip, when urls are what its drag carries: dropped on
    // the message editor it is placed through the resize dialog.
    std::optional<HostItemRecord> draggedPhoto(const QList<QUrl>& urls) const;

  signals:
    // Enter or Space on a photo's cell: placed as a photo dragged onto the editor is.
    void photoChosen(const HostItemRecord& record);

  private:
    void drawCell(QPainter* painter, int column, int row, const QRect& rect,
                  PhotoGrid::CellState state);
    QString photoName(int row) const;
    QImage thumbnailForRow(int row);
    QImage fetchThumbnail(int row);
    int thumbnailCellSize() const;
    void evictThumbnails();
    void listenForThumbnails();
    void thumbnailReady(int32_t id);
    static void thumbnailReadyHandler(void* context, int32_t id, int32_t cellSize);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void dragPhoto();

    PhotoGrid* m_grid;
    const HostItemList* m_items; // IdList
    struct CachedThumbnail
    {
        int row;
        QImage image;
    };
    std::vector<CachedThumbnail> m_thumbnailCache; // ThumbnailCache: the rows on screen only
    // Items the host said are ready: its next answer for them is final, even an empty one.
    QSet<int32_t> m_readyThumbnails;
    // The host's _SetThumbnailReadyHandler once the strip listens, to stop listening with.
    MvSetThumbnailReadyHandlerFn m_thumbnailListener = nullptr;
    bool m_pressed = false;
    QPoint m_pressPoint;
    // The photo being dragged out while the drag runs, to know it when it is dropped.
    bool m_dragRunning = false;
    HostItemRecord m_draggedItem{};
    QList<QUrl> m_draggedUrls;
};

} // namespace mv
