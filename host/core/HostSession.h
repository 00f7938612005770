#pragma once

#include "host/core/PhotoCatalog.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace mv {

class ThumbnailService;

// The state of one host program run that the exported host functions reach: the photos, the
// composer window the plug-in registered, the thumbnails made so far and where plug-in errors
// are shown. There is at most one session at a time; the exported C functions find it through
// current(), since the plug-in calls them without any context of ours.
class HostSession
{
  public:
    using ErrorReporter = std::function<void(const QString& summary, const QString& details)>;

    explicit HostSession(PhotoCatalog catalog);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    static HostSession* current();

    PhotoCatalog& catalog() { return m_catalog; }
    const PhotoCatalog& catalog() const { return m_catalog; }

    void registerComposer(uintptr_t window) { m_composerWindow = window; }
    uintptr_t composerWindow() const { return m_composerWindow; }

    // The thumbnail of an item fitting size x size, made now if need be and then kept; null
    // when the item is unknown or its file cannot be read (the reason goes to stderr, once).
    QImage thumbnail(int32_t id, int size);
    // The same without waiting for a photo to be decoded: when the thumbnail cannot be had at
    // once, returns null with *pending set and has it made in the background; the thumbnail
    // listener then hears of the item. *pending is clear for a final answer (null: none).
    QImage thumbnailIfReady(int32_t id, int size, bool* pending);
    // Has the thumbnails of the count items after id (in catalog order) made in the
    // background, behind anything asked for already: they are likely to be shown next.
    void prefetchThumbnails(int32_t id, int size, int count);
    // Called on this thread with each item whose thumbnail became ready after
    // thumbnailIfReady() said pending; an empty listener stops the calls.
    using ThumbnailListener = std::function<void(int32_t id, int size)>;
    void setThumbnailListener(ThumbnailListener listener);
    bool hasThumbnailListener() const { return bool(m_thumbnailListener); }
    ThumbnailService& thumbnailService() { return *m_thumbnails; }

    // Errors are always written to stderr; the reporter may show them as well.
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }
    void reportError(const QString& summary, const QString& details = {});

  private:
    void reportThumbnailFailure(int32_t id, const QString& error);

    PhotoCatalog m_catalog;
    uintptr_t m_composerWindow = 0;
    std::unique_ptr<ThumbnailService> m_thumbnails;
    QHash<QString, QList<int32_t>> m_idsByPath;
    QSet<int32_t> m_reportedThumbnailFailures;
    QSet<QPair<int32_t, int>> m_pendingThumbnails; // said pending, listener not yet called
    ThumbnailListener m_thumbnailListener;
    ErrorReporter m_reporter;
};

} // namespace mv
