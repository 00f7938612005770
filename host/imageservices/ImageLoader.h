#pragma once

#include "host/imageservices/KeptMetadata.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace mv {

struct LoadOptions
{
    QSize box;                 // valid: scaled down to fit it (never up)
    bool keepMetadata = false; // read EXIF, IPTC, XMP and the colour profile for a copy
    const std::atomic<bool>* cancel = nullptr; // set from another thread to stop early
    std::atomic<int>* percent = nullptr;       // 0 to 100 while decoding
};

struct LoadedPhoto
{
    QImage image;          // upright, fitted to the box
    QSize fullSize;        // the photo's own size, upright
    KeptMetadata metadata; // only with keepMetadata
};

// Loads a photo of any supported format upright (EXIF orientation applied) and, with a valid
// box, scaled down to fit it (never up) with a Lanczos filter; a JPEG is first shrunk while it
// is decoded. The orientation is applied last, to the small picture. Pictures whose header
// declares too many pixels (ImageLimits.h) are refused before their pixels are allocated.
// Errors name the file, e.g. "/photos/a.jpg is not an image file"; a load stopped by
// options.cancel fails cancelled. Safe to call from any thread.
Result<LoadedPhoto> loadPhoto(const QString& path, const LoadOptions& options);
Result<LoadedPhoto> loadPhotoData(const QByteArray& data, const QString& name,
                                  const LoadOptions& options);

// The same without metadata or cancelling.
Result<QImage> loadImage(const QString& path, QSize box = {});
Result<QImage> loadImageData(const QByteArray& data, const QString& name, QSize box = {});

// Reads a whole regular file (openPictureFile()); a failure's text names the file.
Result<QByteArray> readImageFile(const QString& path);

// The EXIF orientation (1 to 8) equivalent to Qt's transformation flags.
int orientationOfTransformation(int transformation);

} // namespace mv
