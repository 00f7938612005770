#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace mv {

// How the photos go into the message.
struct PhotoCopyMode
{
    bool asIs = true; // JPEG and GIF files unchanged; other formats converted to JPEG
    QSize box;        // without asIs: scaled down to fit (never up) ...
    int quality = 80; // ... and compressed as JPEG at this quality (0 to 100)
};

// JPEG quality of the conversion of a photo that is neither JPEG nor GIF in as-is mode: the
// message carries only those two formats.
inline constexpr int ConversionQuality = 95;

struct PhotoCopies
{
    QStringList paths; // one per photo, in order
    QString error;     // what went wrong, naming the photo; empty on success
    bool cancelled = false;

    bool ok() const { return error.isEmpty() && !cancelled; }
};

// The photo's error when it is not a file or not an image (by content); empty when usable.
QString checkPhotoFile(const QString& path);

// Copies, converts or scales every photo into its own subfolder of folder ("1/", "2/", ...), so
// that photos of the same name from different folders both keep their name. A copy keeps the
// photo's file name, except that a file converted to JPEG, or a JPEG or GIF whose extension does
// not say so, ends in ".jpg" or ".gif" (the message takes pictures by these extensions).
// cancelled() is asked before each photo.
PhotoCopies copyPhotos(const QStringList& photos, const QString& folder, const PhotoCopyMode& mode,
                       const std::function<bool()>& cancelled);

} // namespace mv
