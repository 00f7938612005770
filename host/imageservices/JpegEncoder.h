#pragma once

#include "platform/Result.h"
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace mv {

// An application segment written after the JFIF header: marker 0xE0 + n for APPn, and its
// payload (at most 65533 bytes, starting with its identifier such as "Exif\0\0").
struct JpegSegment
{
    int marker = 0;
    QByteArray payload;
};

// What a JPEG carries besides its pixels.
struct JpegMetadata
{
    QList<JpegSegment> segments;
    QByteArray iccProfile; // written as APP2 "ICC_PROFILE" segments, as many as it needs

    bool isEmpty() const { return segments.isEmpty() && iccProfile.isEmpty(); }
};

// The fewest pixels written with progressive scans; smaller pictures are baseline.
inline constexpr qint64 kJpegProgressiveFromPixels = 256 * 256;

// Compresses a picture as a JFIF file at quality 0 to 100 (clamped), with optimized Huffman
// tables and 4:2:0 chroma: progressive from JpegProgressiveFromPixels pixels on, where its scans
// make the file smaller, baseline below. Luma is quantized with N. Robidoux's table and a dead
// zone, chroma with libjpeg's table (see JpegEncoder.cpp): at a quality, smaller files than
// libjpeg's own tables and rounding give, and as sharp. Transparent parts are put on white, since
// JPEG has no transparency and mail readers show it on white.
Result<QByteArray> encodeJpeg(const QImage& image, int quality, const JpegMetadata& metadata = {});

} // namespace mv
