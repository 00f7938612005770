/*
 * Answers thumbnail requests by path and size from an in-memory QCache first, then from a photo's
 * embedded thumbnail or the disk cache, and otherwise by decoding the photo on a QThreadPool.
 * request() queues a key, urgent ones at the front and the queue bounded, and starts one pool run.
 * runNext() takes the queue's front into the working set, makes its thumbnail, remembers the
 * answer and emits ready() through this object's event loop. thumbnail() makes an answer
 * synchronously after waiting for any worker busy with the same key. One mutex guards the memory
 * cache, the queue and the working set.
 */
#include "host/imageservices/ThumbnailService.h"

#include "host/imageservices/FitSize.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/Resampler.h"
#include "host/imageservices/Thumbnail.h"

#include <QThread>

#include <algorithm>

namespace mv {
namespace {

// The memory cache's cost limit, counted in kilobytes of image data: 64 MiB.
constexpr int kMemoryKilobytes = 64 * 1024;

// Size comes first, so each size of one path gets its own key: size 128 gives "128:" followed by
// the path.
QString memoryKey(const QString& path, int size)
{
    return QString::number(size) + QLatin1Char(':') + path;
}

} // namespace

ThumbnailService::ThumbnailService(const QString& cacheRoot, QObject* parent)
    : QObject(parent), m_cache(cacheRoot)
{
    m_memory.setMaxCost(kMemoryKilobytes);
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
}

ThumbnailService::~ThumbnailService()
{
    {
        std::lock_guard lock(m_mutex);
        // Pending runs will find the queue empty and return; the wait below covers runs already
        // making a thumbnail.
        m_waiting.clear();
    }
    m_pool.waitForDone();
}

std::optional<Result<QImage>> ThumbnailService::known(const Key& key)
{
    std::lock_guard lock(m_mutex);
    const Result<QImage>* entry = m_memory.object(memoryKey(key.path, key.size));
    if (!entry)
        return std::nullopt;
    // Returns a copy, so the entry may be evicted once the lock is released.
    return *entry;
}

void ThumbnailService::remember(const Key& key, const Result<QImage>& answer)
{
    auto* entry = new Result<QImage>(answer);
    // Cost is in kilobytes and at least 1, so failures take room in the cache too; QCache owns
    // entry from here.
    const int cost = std::max<int>(1, answer ? int(answer->sizeInBytes() / 1024) : 0);
    std::lock_guard lock(m_mutex);
    m_memory.insert(memoryKey(key.path, key.size), entry, cost);
}

// What can be had without decoding the photo.
std::optional<Result<QImage>> ThumbnailService::quick(const Key& key)
{
    // The embedded thumbnail is tried only for JPEG files; if it fails, the disk cache is tried.
    if (detectImageFileFormat(key.path) == ImageFormat::Jpeg) {
        Result<QImage> embedded = embeddedThumbnail(key.path, key.size);
        if (embedded.ok())
            return embedded;
    }
    QImage cached = m_cache.find(key.path, key.size);
    if (!cached.isNull())
        return Result<QImage>(std::move(cached));
    return std::nullopt;
}

// The slow way: decode the photo, keep its thumbnails for every program, fit the size asked.
Result<QImage> ThumbnailService::make(const Key& key)
{
    if (std::optional<Result<QImage>> answer = quick(key))
        return std::move(*answer);
    LoadOptions options;
    const int decodeSize = thumbnailDecodeSize(key.size);
    options.box = QSize(decodeSize, decodeSize);
    const Result<LoadedPhoto> loaded = loadPhoto(key.path, options);
    if (!loaded.ok())
        return loaded.failure();
    const LoadedPhoto& photo = loaded.value();
    // Stores the decoded picture, so later quick() lookups for this path find it.
    m_cache.store(key.path, photo.fullSize, photo.image);
    // Sized from the photo's own size, like the other ways, not from the shrunk picture's.
    const QSize fitted =
        fitSize(photo.fullSize, QSize(key.size, key.size)).boundedTo(photo.image.size());
    return resampleImage(photo.image, fitted);
}

std::optional<Result<QImage>> ThumbnailService::peek(const QString& path, int size)
{
    const Key key{path, size};
    std::optional<Result<QImage>> answer = known(key);
    // An empty answer means the caller must wait for ready().
    if (answer)
        return answer;
    // Asked again while a worker makes it (a window repainting): no need to look again.
    if (isBeingMade(key))
        return answer;
    // A quick hit is remembered, and any queued request for the key is dropped, because a worker
    // would only repeat the work.
    answer = quick(key);
    if (answer) {
        remember(key, *answer);
        std::lock_guard lock(m_mutex);
        const auto waiting = std::find(m_waiting.begin(), m_waiting.end(), key);
        if (waiting != m_waiting.end())
            m_waiting.erase(waiting);
    }
    return answer;
}

bool ThumbnailService::isBeingMade(const Key& key)
{
    std::lock_guard lock(m_mutex);
    return m_working.count(key) > 0;
}

void ThumbnailService::request(const QString& path, int size, bool urgent)
{
    const Key key{path, size};
    {
        std::lock_guard lock(m_mutex);
        // Already answered or being made: nothing to queue.
        if (m_memory.contains(memoryKey(path, size)) || m_working.count(key))
            return;
        const auto waiting = std::find(m_waiting.begin(), m_waiting.end(), key);
        if (waiting != m_waiting.end()) {
            // A repeated normal request keeps its place; a repeated urgent one moves to the front.
            if (!urgent)
                return;
            m_waiting.erase(waiting);
        }
        if (urgent)
            m_waiting.push_front(key);
        else
            m_waiting.push_back(key);
        // Drops the least urgent keys from the back. Their pool runs still start and take whatever
        // is at the front.
        while (m_waiting.size() > size_t(kMaxWaiting))
            m_waiting.pop_back();
    }
    // One run per request; each takes whatever is first in the queue when a thread is free.
    m_pool.start([this] { runNext(); });
}

void ThumbnailService::runNext()
{
    Key key;
    {
        std::lock_guard lock(m_mutex);
        // Runs can outnumber keys after drops, or after peek() or thumbnail() take keys from the
        // queue; the extra runs return here.
        if (m_waiting.empty())
            return;
        key = m_waiting.front();
        m_waiting.pop_front();
        // While the key is in m_working, request() and peek() skip it and thumbnail() waits for
        // it.
        m_working.insert(key);
    }
    const Result<QImage> answer = make(key);
    // Failures are remembered too, so request() does not retry a key until it is evicted.
    remember(key, answer);
    {
        std::lock_guard lock(m_mutex);
        m_working.erase(key);
    }
    // Wakes callers of thumbnail() and waitForIdle() waiting on m_working.
    m_finished.notify_all();
    // The queued call runs in this object's thread, so ready() is never emitted from a pool
    // thread.
    QMetaObject::invokeMethod(
        this, [this, key] { emit ready(key.path, key.size); }, Qt::QueuedConnection);
}

Result<QImage> ThumbnailService::thumbnail(const QString& path, int size)
{
    const Key key{path, size};
    {
        std::unique_lock lock(m_mutex);
        // Waits so that the same key is never made twice at once, then takes it out of the queue
        // because it is made here.
        m_finished.wait(lock, [&] { return !m_working.count(key); });
        const auto waiting = std::find(m_waiting.begin(), m_waiting.end(), key);
        if (waiting != m_waiting.end())
            m_waiting.erase(waiting);
    }
    // The worker that was just waited for may already have remembered the answer.
    if (std::optional<Result<QImage>> answer = known(key))
        return std::move(*answer);
    Result<QImage> made = make(key);
    remember(key, made);
    return made;
}

void ThumbnailService::waitForIdle()
{
    std::unique_lock lock(m_mutex);
    // Waits until nothing is queued or being made, then until the pool has run out of runs,
    // including those that only find an empty queue.
    m_finished.wait(lock, [&] { return m_working.empty() && m_waiting.empty(); });
    lock.unlock();
    m_pool.waitForDone();
}

} // namespace mv
