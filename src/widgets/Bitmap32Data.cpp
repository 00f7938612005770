/*
 * Converts a tool-button picture to and from a flat byte form: an 8-byte header holding width and
 * height, then four bytes per pixel. The decoder accepts only data whose length matches its header
 * exactly, and it returns a null image for anything else.
 */
#include "widgets/Bitmap32Data.h"

#include <QtEndian>

namespace mv {

namespace {

constexpr qsizetype kHeaderSize = 8;
// Tool-button pictures are small; the bound only keeps width * height * 4 from overflowing.
constexpr qint32 kMaxSide = 16384;

void appendInt32(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray encodeBitmap32Data(const QImage& image)
{
    // Converting to non-premultiplied ARGB32 makes the stored alpha straight and gives each pixel
    // one QRgb.
    const QImage straight =
        image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    const qint32 width = straight.width();
    const qint32 height = straight.height();
    // Header plus four bytes per pixel, e.g. a 2 x 3 image gives 8 + 24 = 32 bytes.
    out.reserve(kHeaderSize + qsizetype(width) * height * 4);
    appendInt32(out, width);
    appendInt32(out, height);
    for (int y = 0; y < height; ++y) {
        const uchar* line = straight.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = reinterpret_cast<const QRgb*>(line)[x];
            // Bytes are written blue, green, red, alpha, whatever the host's byte order.
            out.append(char(qBlue(pixel)));
            out.append(char(qGreen(pixel)));
            out.append(char(qRed(pixel)));
            out.append(char(qAlpha(pixel)));
        }
    }
    return out;
}

QImage decodeBitmap32Data(const QByteArray& data)
{
    if (data.size() < kHeaderSize)
        return {};
    const qint32 width = qFromLittleEndian<qint32>(data.constData());
    const qint32 height = qFromLittleEndian<qint32>(data.constData() + 4);
    // With each side at most 16384, width * height * 4 stays within range for the length check
    // below.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return {};
    // The length must be exact: 2 x 3 needs exactly 32 bytes, and 31 or 33 is refused.
    if (data.size() != kHeaderSize + qsizetype(width) * height * 4)
        return {};
    // A zero-size header, as written for a null image, decodes back to a null image.
    if (width == 0 || height == 0)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* pixels = reinterpret_cast<const uchar*>(data.constData() + kHeaderSize);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* p = pixels + (qsizetype(y) * width + x) * 4;
            line[x] = qRgba(p[2], p[1], p[0], p[3]);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace mv
