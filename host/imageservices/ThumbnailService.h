#pragma once

#include "host/imageservices/FreedesktopThumbnails.h"
#include "platform/Result.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>

namespace mv {

// Thumbnails of photos for windows that must stay responsive. What can be had at once comes at
// once: a thumbnail made before (kept in memory), a JPEG's embedded EXIF thumbnail (read from
// the file's head only) or one from the freedesktop thumbnail cache that file managers share.
// Anything else is made by decoding the photo on a pool of worker threads (all cores) and is
// then also written to that cache, where file managers find it too.
//
// Lives on one thread (the owner's); peek(), request() and thumbnail() are called there, and
// ready() is emitted there. Workers never touch the caller's objects.
class ThumbnailService : public QObject
{
    Q_OBJECT
  public:
    // cacheRoot: the freedesktop "thumbnails" folder; empty for $XDG_CACHE_HOME/thumbnails.
    explicit ThumbnailService(const QString& cacheRoot = {}, QObject* parent = nullptr);
    ~ThumbnailService() override;

    // A thumbnail is answered as the picture, or the failure of a photo that cannot be read
    // (asking again will not help).

    // Never decodes the photo: answers when the thumbnail is known or can be had from the EXIF
    // thumbnail or the freedesktop cache, else nothing (and starts nothing): request() it.
    std::optional<Result<QImage>> peek(const QString& path, int size);

    // Has the thumbnail made in the background, ahead of older requests (urgent, for what is on
    // screen) or after them (for what comes next). ready(path, size) follows on the owner's
    // thread once peek() will answer. Requests that wait too long (the oldest
    // beyond the last MaxWaiting) are dropped, so that scrolling fast does not queue the work
    // of every row passed over.
    void request(const QString& path, int size, bool urgent = true);

    // The thumbnail now, made on the calling thread if no worker is already at it (then it is
    // waited for).
    Result<QImage> thumbnail(const QString& path, int size);

    // Waits until no worker is busy and nothing is queued (for tests and measurements).
    void waitForIdle();

    static constexpr int kMaxWaiting = 256;

  signals:
    void ready(const QString& path, int size);

  private:
    struct Key
    {
        QString path;
        int size = 0;
        bool operator<(const Key& other) const
        {
            return size != other.size ? size < other.size : path < other.path;
        }
        bool operator==(const Key& other) const { return size == other.size && path == other.path; }
    };
    std::optional<Result<QImage>> known(const Key& key);
    bool isBeingMade(const Key& key);
    std::optional<Result<QImage>> quick(const Key& key);
    void remember(const Key& key, const Result<QImage>& answer);
    Result<QImage> make(const Key& key);
    void runNext();

    FreedesktopThumbnails m_cache;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    QCache<QString, Result<QImage>> m_memory; // by size and path, cost in kilobytes
    std::deque<Key> m_waiting;                // front first
    std::set<Key> m_working;
    QThreadPool m_pool;
};

} // namespace mv
