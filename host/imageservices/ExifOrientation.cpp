/*
 * Maps each EXIF orientation value to a mirroring and a clockwise turn and applies them to a copy
 * of the image. Only values 5 to 8 include a quarter turn, so only they swap width and height.
 */
#include "host/imageservices/ExifOrientation.h"

#include <QTransform>

namespace mv {

bool orientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QImage applyExifOrientation(const QImage& image, int orientation)
{
    // Each value is a mirroring followed by a quarter turn clockwise (or none).
    bool mirrorHorizontally = false;
    bool mirrorVertically = false;
    int degrees = 0;
    switch (orientation) {
    case 2:
        mirrorHorizontally = true;
        break;
    case 3:
        degrees = 180;
        break;
    case 4:
        mirrorVertically = true;
        break;
    case 5: // transpose
        mirrorVertically = true;
        degrees = 90;
        break;
    case 6:
        degrees = 90;
        break;
    case 7: // transverse
        mirrorHorizontally = true;
        degrees = 90;
        break;
    case 8:
        degrees = 270;
        break;
    default:
        // Value 1 and anything outside 2 to 8 return the image unchanged.
        return image;
    }
    QImage result = image;
    if (mirrorHorizontally || mirrorVertically)
        result = result.mirrored(mirrorHorizontally, mirrorVertically);
    if (degrees != 0)
        result = result.transformed(QTransform().rotate(degrees));
    return result;
}

} // namespace mv
