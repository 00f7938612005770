#pragma once

#include "platform/Result.h"

#include <QImage>
#include <QString>

namespace mv {

// A photo's thumbnail, upright, fitting size x size pixels (never scaled up), made without any
// cache. A JPEG's embedded EXIF thumbnail is used when it is large enough and shows the whole
// picture (same proportions); only the file's head is read for it. Otherwise the photo is
// decoded (a JPEG at a reduced scale).
Result<QImage> makeThumbnail(const QString& path, int size);

// Only the embedded thumbnail: fails without decoding the photo when there is no suitable one.
// Reads the head of the file only (a few kilobytes).
Result<QImage> embeddedThumbnail(const QString& path, int size);

// The size to decode a photo to when its thumbnails are to be kept: enough for the freedesktop
// "large" size and for size.
int thumbnailDecodeSize(int size);

} // namespace mv
