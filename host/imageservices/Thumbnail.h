#pragma once

#include "host/imageservices/ImageResult.h"

#include <QString>

namespace mv {

// A photo's thumbnail, upright, fitting size x size pixels (never scaled up). Fast: a JPEG's
// embedded EXIF thumbnail is used when it is large enough and shows the whole picture (same
// proportions); otherwise the JPEG is decoded at a reduced scale.
ImageResult makeThumbnail(const QString& path, int size);

} // namespace mv
