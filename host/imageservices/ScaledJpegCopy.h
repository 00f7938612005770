#pragma once

#include "host/imageservices/ImageLoader.h"
#include "platform/Result.h"

#include <QSize>
#include <QString>

namespace mv {

// Writes the photo at source as a JPEG file at destination: upright, scaled down to fit box
// (never up) with a Lanczos filter and compressed at quality 0 to 100, keeping its EXIF (with
// orientation 1, the new pixel size and no embedded thumbnail), IPTC, XMP and colour profile;
// where the photo was taken (GPS) is kept only with keepLocation.
// The destination is replaced atomically and is left untouched on failure.
Status writeScaledJpeg(const QString& source, const QString& destination, QSize box, int quality,
                       bool keepLocation = false);

// The same at the photo's own size when box is not valid, with the cancel flag and progress of
// options (whose box and keepMetadata are replaced by box and true); fails cancelled when that
// flag stops it.
Status writeJpegCopy(const QString& source, const QString& destination, QSize box, int quality,
                     LoadOptions options = {}, bool keepLocation = false);

} // namespace mv
