#include "host/imageservices/JpegEncoder.h"

#include "host/imageservices/JpegErrorManager.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace mv {
namespace {

// Measured on our sample photos scaled to fit boxes from 32 to 1024 pixels at quality 80, both
// with optimized Huffman tables: progressive scans cost 24 % more at 64 pixels, 0.9 % more at
// 256 x 171, save 0.2 % at 320 x 213 and 2 to 3 % from 800 pixels on (a scaled 24-megapixel
// photo of 1024 x 683: 3 %). Below JpegProgressiveFromPixels (about 10 KB of data) the extra scan
// headers and tables outweigh what the scans save.

struct Encoder
{
    jpeg_compress_struct info{};
    JpegErrorManager errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;

    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

// The picture in a layout libjpeg reads directly: RGBX bytes, or RGB32 as it is.
QImage opaqueRgbx(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_RGBX8888)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGBX8888);
    QImage flat(image.size(), QImage::Format_RGBX8888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

// Touches the encoder only through its pointer, which never changes after setjmp().
bool encodeInto(Encoder* e, const QImage* rgbx, int quality, const JpegMetadata* metadata)
{
    if (setjmp(e->errors.jump))
        return false;
    e->info.err = e->errors.install();
    jpeg_create_compress(&e->info);
    e->created = true;
    jpeg_mem_dest(&e->info, &e->buffer, &e->size);
    e->info.image_width = JDIMENSION(rgbx->width());
    e->info.image_height = JDIMENSION(rgbx->height());
    e->info.input_components = 4;
    // RGB32 is 0xffRRGGBB in native order: BGRX bytes on a little-endian machine.
    const bool bgrx = rgbx->format() == QImage::Format_RGB32;
    e->info.in_color_space =
        bgrx ? (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB) : JCS_EXT_RGBX;
    jpeg_set_defaults(&e->info);
    jpeg_set_quality(&e->info, quality, TRUE);
    e->info.optimize_coding = TRUE;
    if (qint64(rgbx->width()) * rgbx->height() >= JpegProgressiveFromPixels)
        jpeg_simple_progression(&e->info);
    jpeg_start_compress(&e->info, TRUE);
    for (const JpegSegment& segment : metadata->segments) {
        if (segment.marker < 0xE1 || segment.marker > 0xEF || segment.payload.size() > 65533)
            continue;
        jpeg_write_marker(&e->info, segment.marker,
                          reinterpret_cast<const JOCTET*>(segment.payload.constData()),
                          unsigned(segment.payload.size()));
    }
    if (!metadata->iccProfile.isEmpty()) {
        jpeg_write_icc_profile(&e->info,
                               reinterpret_cast<const JOCTET*>(metadata->iccProfile.constData()),
                               unsigned(metadata->iccProfile.size()));
    }
    while (e->info.next_scanline < e->info.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgbx->constScanLine(int(e->info.next_scanline)));
        jpeg_write_scanlines(&e->info, &row, 1);
    }
    jpeg_finish_compress(&e->info);
    return true;
}

} // namespace

JpegEncoding encodeJpeg(const QImage& image, int quality, const JpegMetadata& metadata)
{
    if (image.isNull())
        return {{}, QStringLiteral("No picture to compress")};
    const QImage rgbx = opaqueRgbx(image);
    auto encoder = std::make_unique<Encoder>();
    if (!encodeInto(encoder.get(), &rgbx, std::clamp(quality, 0, 100), &metadata))
        return {{}, QString::fromLocal8Bit(encoder->errors.message)};
    return {QByteArray(reinterpret_cast<const char*>(encoder->buffer), qsizetype(encoder->size)),
            {}};
}

} // namespace mv
