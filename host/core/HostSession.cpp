#include "host/core/HostSession.h"

#include "host/imageservices/Thumbnail.h"

#include <cstdio>

namespace mv {
namespace {

HostSession* g_current = nullptr;
constexpr int KeptThumbnails = 512;

} // namespace

HostSession::HostSession(PhotoCatalog catalog) : m_catalog(std::move(catalog))
{
    Q_ASSERT(!g_current);
    m_thumbnails.setMaxCost(KeptThumbnails);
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
    const QPair<int32_t, int> key(id, size);
    if (const QImage* kept = m_thumbnails.object(key))
        return *kept;
    const PhotoItem* item = m_catalog.findById(id);
    if (!item)
        return {};
    const ImageResult made = makeThumbnail(item->path, size);
    // A failure is kept too (as a null picture), so that repainting does not repeat it.
    if (!made.ok())
        std::fprintf(stderr, "mailvane-host: %s\n", qPrintable(made.error));
    m_thumbnails.insert(key, new QImage(made.image));
    return made.image;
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
