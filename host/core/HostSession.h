#pragma once

#include "host/core/PhotoCatalog.h"

#include <QCache>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace mv {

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

    // The thumbnail of an item fitting size x size, made once and then kept; null when the
    // item is unknown or its file cannot be read (the reason goes to stderr, once).
    QImage thumbnail(int32_t id, int size);

    // Errors are always written to stderr; the reporter may show them as well.
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }
    void reportError(const QString& summary, const QString& details = {});

  private:
    PhotoCatalog m_catalog;
    uintptr_t m_composerWindow = 0;
    QCache<QPair<int32_t, int>, QImage> m_thumbnails;
    ErrorReporter m_reporter;
};

} // namespace mv
