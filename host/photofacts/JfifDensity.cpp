#include "host/photofacts/JfifDensity.h"

#include <cmath>

namespace mv {

namespace {

int bigEndian16(QByteArrayView data, qsizetype at)
{
    return (uchar(data[at]) << 8) | uchar(data[at + 1]);
}

} // namespace

QSize readJfifDensity(QByteArrayView head)
{
    // SOI, APP0 marker and length, "JFIF\0", version (2 bytes), unit, X density, Y density.
    if (head.size() < kJfifHeaderSize || !head.startsWith("\xFF\xD8\xFF\xE0") ||
        head.sliced(6, 5) != QByteArrayView("JFIF\0", 5)) {
        return {};
    }
    const int unit = uchar(head[13]);
    const int x = bigEndian16(head, 14);
    const int y = bigEndian16(head, 16);
    if (x <= 0 || y <= 0)
        return {};
    if (unit == 1)
        return {x, y};
    if (unit == 2)
        return {int(std::lround(x * 2.54)), int(std::lround(y * 2.54))};
    return {}; // 0: the numbers are only an aspect ratio
}

} // namespace mv
