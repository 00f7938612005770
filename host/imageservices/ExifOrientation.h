#pragma once

#include <QImage>

namespace mv {

// EXIF orientation values 1 to 8 (TIFF tag 0x0112): how the stored pixels must be turned to
// show the picture upright. Anything else counts as 1.
bool orientationSwapsSides(int orientation);
QImage applyExifOrientation(const QImage& image, int orientation);

} // namespace mv
