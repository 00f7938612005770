#pragma once

#include <QByteArray>
#include <QImage>

namespace mv {

// The stored form of a tool-button picture: a 32-bit little-endian width, a 32-bit height, then
// width * height pixels of four bytes each (blue, green, red, alpha; straight, not premultiplied
// alpha), row by row from the top.

// Encodes image in that form; a null image gives width 0 and height 0.
QByteArray encodeBitmap32Data(const QImage& image);

// Decodes the stored form into a premultiplied ARGB image. Returns a null image when the data is
// shorter than its header says, longer than it, or gives a negative or implausible size.
QImage decodeBitmap32Data(const QByteArray& data);

} // namespace mv
