#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

// Looking at pictures of a page (a screenshot, a widget's grab) the way a reader would: where
// the pixels of a colour are, and how many. Each test says how near a colour must be.
namespace testsupport {

using PixelTest = std::function<bool(QRgb)>;

// Exactly this colour.
PixelTest exactly(const QColor& colour);
// Red above `atLeast`, green and blue below `othersBelow`.
PixelTest reddish(int atLeast, int othersBelow);
// Blue above `atLeast`, red and green below `othersBelow`.
PixelTest bluish(int atLeast, int othersBelow);
// Red, green and blue all below `below`.
PixelTest dark(int below);

struct PixelRegion
{
    QRect bounds;      // the smallest rectangle holding every pixel that passes
    qint64 pixels = 0; // how many pass
};

// The pixels that pass within `area` (the whole image when null).
PixelRegion regionOf(const QImage& image, const PixelTest& test, QRect area = {});
// The smallest rectangle holding every pixel that passes within `area`.
QRect boundsOf(const QImage& image, const PixelTest& test, QRect area = {});

} // namespace testsupport
