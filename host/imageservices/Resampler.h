#pragma once

#include <QImage>
#include <QSize>

namespace mv {

// Resizes a picture with a Lanczos-3 filter, widened by the reduction factor when shrinking so
// that every source pixel counts (no aliasing, no blur beyond what the size requires). The
// result is RGBX8888 for an opaque picture and RGBA8888_Premultiplied otherwise, keeping
// RGB32 as it is. Returns a null picture for an empty size.
QImage resampleImage(const QImage& image, QSize size);

} // namespace mv
