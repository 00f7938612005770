#pragma once

#include <QByteArray>
#include <QImage>

// The GIF file of a palette image (QImage::Format_Indexed8 with at most 256 colours): one frame,
// the palette as the global colour table, LZW-compressed. Qt reads GIF but does not write it.
// Returns an empty array for an image of another format or a larger palette.
QByteArray gifFromIndexedImage(const QImage& image);
