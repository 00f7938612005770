#include "host/imageservices/JpegDecoder.h"

#include "host/imageservices/FitSize.h"
#include "host/imageservices/JpegErrorManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace mv {
namespace {

// Decoded pictures larger than this are refused, like Qt's own image reader does, so that a
// hostile header cannot make us allocate gigabytes.
constexpr qint64 MaxDecodedBytes = 256LL * 1024 * 1024;
constexpr long MaxLibjpegMemory = 512L * 1024 * 1024;

struct Decoder
{
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    bool created = false;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

void start(Decoder& d, QByteArrayView jpeg)
{
    d.info.err = d.errors.install();
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.info.mem->max_memory_to_use = MaxLibjpegMemory;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d.info, TRUE);
}

// The scale M/8 closest to 1/8 that keeps the picture at least as large as its fitted size.
void chooseScale(jpeg_decompress_struct& info, QSize box)
{
    const QSize full(int(info.image_width), int(info.image_height));
    const QSize target = fitSize(full, box);
    if (target == full)
        return;
    const double scale =
        std::max(double(target.width()) / full.width(), double(target.height()) / full.height());
    info.scale_num = std::clamp(unsigned(std::ceil(scale * 8.0)), 1U, 8U);
    info.scale_denom = 8;
}

// Adobe's CMYK JPEGs store inverted ink values; multiplying by K gives plain RGB.
void cmykRowToRgb(const JSAMPLE* cmyk, uchar* rgbx, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgbx += 4) {
        const int k = cmyk[3];
        rgbx[0] = uchar(cmyk[0] * k / 255);
        rgbx[1] = uchar(cmyk[1] * k / 255);
        rgbx[2] = uchar(cmyk[2] * k / 255);
        rgbx[3] = 255;
    }
}

void readPixels(Decoder& d)
{
    jpeg_decompress_struct& info = d.info;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_calc_output_dimensions(&info);
    if (qint64(info.output_width) * info.output_height * 4 > MaxDecodedBytes) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "Image too large (%ux%u)",
                      info.output_width, info.output_height);
        std::longjmp(d.errors.jump, 1);
    }
    jpeg_start_decompress(&info);
    d.image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGBX8888);
    if (d.image.isNull()) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "Out of memory");
        std::longjmp(d.errors.jump, 1);
    }
    if (cmyk)
        d.cmykRow.resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        uchar* line = d.image.scanLine(int(info.output_scanline));
        JSAMPROW row = cmyk ? d.cmykRow.data() : line;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            cmykRowToRgb(d.cmykRow.data(), line, info.output_width);
    }
    jpeg_finish_decompress(&info);
}

// The setjmp() frames below touch the decoder only through its pointer, which never changes.
bool decodeInto(Decoder* d, QByteArrayView jpeg, QSize box)
{
    if (setjmp(d->errors.jump))
        return false;
    start(*d, jpeg);
    if (box.isValid())
        chooseScale(d->info, box);
    readPixels(*d);
    return true;
}

bool readHeaderInto(Decoder* d, QByteArrayView jpeg)
{
    if (setjmp(d->errors.jump))
        return false;
    start(*d, jpeg);
    return true;
}

} // namespace

QSize readJpegSize(QByteArrayView jpeg)
{
    auto decoder = std::make_unique<Decoder>();
    if (!readHeaderInto(decoder.get(), jpeg))
        return {};
    return {int(decoder->info.image_width), int(decoder->info.image_height)};
}

ImageResult decodeJpeg(QByteArrayView jpeg, QSize box)
{
    auto decoder = std::make_unique<Decoder>();
    if (!decodeInto(decoder.get(), jpeg, box))
        return ImageResult::failure(QString::fromLocal8Bit(decoder->errors.message));
    return ImageResult::success(std::move(decoder->image));
}

} // namespace mv
