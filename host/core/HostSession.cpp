/*
 * Keeps the one live session reachable through a file-level pointer and routes thumbnail requests
 * to the ThumbnailService. thumbnail() waits for the result. thumbnailIfReady() instead records
 * the id and size as pending and queues the request; the service's ready signal then maps the
 * finished path back to ids and calls the listener only for pending pairs. Failures on either path
 * are printed once per item.
 */
#include "host/core/HostSession.h"

#include "host/imageservices/ThumbnailService.h"

#include <algorithm>
#include <cstdio>

namespace mv {
namespace {

// Null whenever no session exists; the constructor asserts (in debug builds) that it is null, so
// two sessions cannot overlap.
HostSession* g_current = nullptr;

} // namespace

HostSession::HostSession(PhotoCatalog catalog)
    : m_catalog(std::move(catalog)), m_thumbnails(std::make_unique<ThumbnailService>())
{
    Q_ASSERT(!g_current);
    // A path can occur more than once in the catalog, so each path maps to a list of ids.
    for (qsizetype i = 0; i < m_catalog.size(); ++i)
        m_idsByPath[m_catalog.item(i).path].append(m_catalog.item(i).record.id);
    // The connection's context object is the service, which this session owns, so the lambda that
    // captures this is disconnected when the service is destroyed with the session.
    QObject::connect(m_thumbnails.get(), &ThumbnailService::ready, m_thumbnails.get(),
                     [this](const QString& path, int size) {
                         for (int32_t id : m_idsByPath.value(path)) {
                             // Only what was said to be pending; the listener may also be
                             // cleared by an earlier call.
                             if (m_pendingThumbnails.remove({id, size}) && m_thumbnailListener)
                                 m_thumbnailListener(id, size);
                         }
                     });
    // Published only once the map and the connection are in place.
    g_current = this;
}

HostSession::~HostSession()
{
    g_current = nullptr;
}

HostSession* HostSession::current()
{
    return g_current;
}

QImage HostSession::thumbnail(int32_t id, int size)
{
    const PhotoItem* item = m_catalog.findById(id);
    if (!item || size <= 0)
        return {};
    const Result<QImage> answer = m_thumbnails->thumbnail(item->path, size);
    if (!answer) {
        reportThumbnailFailure(id, answer.error());
        return {};
    }
    return answer.value();
}

void HostSession::reportThumbnailFailure(int32_t id, const QString& error)
{
    // Once per item: a window repaints it again and again.
    if (!m_reportedThumbnailFailures.contains(id)) {
        m_reportedThumbnailFailures.insert(id);
        std::fprintf(stderr, "mailvane-host: %s\n", qPrintable(error));
    }
}

QImage HostSession::thumbnailIfReady(int32_t id, int size, bool* pending)
{
    *pending = false;
    const PhotoItem* item = m_catalog.findById(id);
    if (!item || size <= 0)
        return {};
    // No value while the thumbnail is still to be made; otherwise the finished result, good or
    // failed.
    const std::optional<Result<QImage>> answer = m_thumbnails->peek(item->path, size);
    if (answer) {
        if (answer->ok())
            return answer->value();
        reportThumbnailFailure(id, answer->error());
        return {};
    }
    *pending = true;
    // Recorded before the request so the ready handler finds the pair when the signal comes.
    m_pendingThumbnails.insert({id, size});
    m_thumbnails->request(item->path, size, true);
    return {};
}

void HostSession::setThumbnailListener(ThumbnailListener listener)
{
    m_thumbnailListener = std::move(listener);
    // Pending pairs belong to the old listener and are dropped with it.
    m_pendingThumbnails.clear();
}

void HostSession::prefetchThumbnails(int32_t id, int size, int count)
{
    const PhotoItem* item = m_catalog.findById(id);
    if (!item || size <= 0)
        return;
    // Starts after the item's position and stops at the catalog's end: e.g. position 95 of 100
    // with count 16 requests positions 96 to 99.
    const qint64 first = qint64(item->record.position) + 1;
    for (qint64 i = first; i < std::min<qint64>(m_catalog.size(), first + count); ++i)
        m_thumbnails->request(m_catalog.item(qsizetype(i)).path, size, false);
}

void HostSession::reportError(const QString& summary, const QString& details)
{
    std::fprintf(stderr, "mailvane-host: %s\n", qPrintable(summary));
    if (!details.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(details));
    std::fflush(stderr);
    if (m_reporter)
        m_reporter(summary, details);
}

} // namespace mv
