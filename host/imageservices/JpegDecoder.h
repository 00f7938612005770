#pragma once

#include "host/imageservices/ImageResult.h"

#include <QByteArrayView>
#include <QSize>

namespace mv {

// The picture size a JPEG's header declares, without decoding it; invalid when unreadable.
QSize readJpegSize(QByteArrayView jpeg);

// Decodes a JPEG held in memory, as stored (EXIF orientation is not applied here). With a valid
// box the decoder shrinks the picture while decoding (DCT scaling, much faster than decoding
// it whole) to the smallest size from which fitSize(box) can still be scaled down; the result
// is then at least that large, but not yet of that exact size. A truncated file decodes with
// the missing part grey; a file that is not a readable JPEG gives an error.
ImageResult decodeJpeg(QByteArrayView jpeg, QSize box = {});

} // namespace mv
