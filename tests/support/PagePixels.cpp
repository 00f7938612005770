/*
 * Makes pixel predicates from red, green and blue limits and scans an image row by row, counting
 * the pixels a predicate accepts and stretching a bounding box around them, while boundsOf keeps
 * only the box.
 */
#include "tests/support/PagePixels.h"

#include <algorithm>
#include <climits>

namespace testsupport {

PixelTest exactly(const QColor& colour)
{
    // Alpha is masked off on both sides, so 0x80ff0000 matches opaque red.
    const QRgb wanted = colour.rgb() & 0xffffff;
    return [wanted](QRgb pixel) { return (pixel & 0xffffff) == wanted; };
}

PixelTest reddish(int atLeast, int othersBelow)
{
    return [=](QRgb p) {
        return qRed(p) > atLeast && qGreen(p) < othersBelow && qBlue(p) < othersBelow;
    };
}

PixelTest bluish(int atLeast, int othersBelow)
{
    return [=](QRgb p) {
        return qRed(p) < othersBelow && qGreen(p) < othersBelow && qBlue(p) > atLeast;
    };
}

PixelTest dark(int below)
{
    return [=](QRgb p) { return qRed(p) < below && qGreen(p) < below && qBlue(p) < below; };
}

PixelRegion regionOf(const QImage& image, const PixelTest& test, QRect area)
{
    // A null area means the whole image, and the area is then clipped to the image so no scan line
    // is read outside it.
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    PixelRegion region;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!test(line[x]))
                continue;
            ++region.pixels;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 when nothing passed, so bounds stays a null QRect.
    if (right >= 0)
        region.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return region;
}

QRect boundsOf(const QImage& image, const PixelTest& test, QRect area)
{
    return regionOf(image, test, area).bounds;
}

} // namespace testsupport
