#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace mv {

// The shared thumbnail cache of the freedesktop.org Thumbnail Managing Standard, which file
// managers and image viewers read and write: under $XDG_CACHE_HOME/thumbnails, a PNG per photo
// named after the MD5 of the photo's file URI, in "normal" (fitting 128 pixels), "large" (256),
// "x-large" (512) and "xx-large" (1024), with the photo's URI and modification time in the
// text chunks Thumb::URI and Thumb::MTime. A thumbnail whose URI or time does not match is
// stale and never used. Safe to use from several threads at once.
class FreedesktopThumbnails
{
  public:
    // root: the "thumbnails" folder; empty for $XDG_CACHE_HOME/thumbnails.
    explicit FreedesktopThumbnails(const QString& root = {});

    const QString& root() const { return m_root; }

    // The file URI of a photo as GLib writes it (file:// and the absolute path with the bytes
    // outside its safe set percent-encoded), which the file name and Thumb::URI are made of.
    static QByteArray fileUri(const QString& path);
    // Where the thumbnail of that size class (128, 256, 512 or 1024) is kept.
    QString thumbnailPath(const QString& photo, int classSize) const;

    // A fresh thumbnail of the photo, upright, at least size pixels on its longer side (or the
    // whole photo when that is smaller), from the smallest size class that has one; null when
    // there is none.
    QImage find(const QString& photo, int size) const;

    // Stores the photo's thumbnails made from picture (upright, the whole photo, at least 256
    // pixels on its longer side unless the photo is smaller) in "normal" and "large", for any
    // program to reuse: each written under a temporary name in its folder and renamed into
    // place, readable by the user only. photoSize is the photo's own upright size. Photos inside
    // the cache itself are not stored. Returns false when nothing could be written.
    bool store(const QString& photo, QSize photoSize, const QImage& picture) const;

  private:
    QString m_root;
};

} // namespace mv
