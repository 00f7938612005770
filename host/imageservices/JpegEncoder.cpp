#include "host/imageservices/JpegEncoder.h"

#include "host/imageservices/JpegErrorManager.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace mv {
namespace {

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

QImage opaqueRgbx(const QImage& image)
{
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
bool encodeInto(Encoder* e, const QImage* rgbx, int quality)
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
    e->info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&e->info);
    jpeg_set_quality(&e->info, quality, TRUE);
    e->info.optimize_coding = TRUE;
    jpeg_start_compress(&e->info, TRUE);
    while (e->info.next_scanline < e->info.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgbx->constScanLine(int(e->info.next_scanline)));
        jpeg_write_scanlines(&e->info, &row, 1);
    }
    jpeg_finish_compress(&e->info);
    return true;
}

} // namespace

JpegEncoding encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {{}, QStringLiteral("No picture to compress")};
    const QImage rgbx = opaqueRgbx(image);
    auto encoder = std::make_unique<Encoder>();
    if (!encodeInto(encoder.get(), &rgbx, std::clamp(quality, 0, 100)))
        return {{}, QString::fromLocal8Bit(encoder->errors.message)};
    return {QByteArray(reinterpret_cast<const char*>(encoder->buffer), qsizetype(encoder->size)),
            {}};
}

} // namespace mv
