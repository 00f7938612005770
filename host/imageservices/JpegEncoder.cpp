#include "host/imageservices/JpegEncoder.h"

#include "host/imageservices/JpegErrorManager.h"

#include <QCoreApplication>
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
// headers and tables outweigh what the scans save. Other scan scripts (without successive
// approximation, other splits of the luma band) were 0.1 to 3 % larger or no smaller.
//
// Quantization, measured with bench/resize (20 photos of 24 megapixels scaled to 1024 x 768 at
// quality 80, SSIM against a Lanczos reference; see bench/README.md): libjpeg's own tables and
// rounding gave 0.954 x vipsthumbnail's bytes at a slightly higher SSIM. The luma table is
// N. Robidoux's (the one ImageMagick and mozjpeg offer, flatter in the low frequencies and
// steeper in the high ones than the IJG table) at 0.7 x libjpeg's scaling for the quality, so
// that a quality keeps the sharpness libjpeg's table gives it; chroma keeps libjpeg's table, as
// vips writes it. Coefficients are quantized by hand with a dead zone: a coefficient goes up to
// the next step only past 0.7 of the step (libjpeg rounds at 0.5), which drops the many small
// values that cost bits and little sharpness. Together: 0.895 x vips's bytes at an SSIM of
// 0.9635 against its 0.9607 (the table alone at libjpeg's scaling: 0.874 x, but SSIM 0.9561).
constexpr unsigned kRobidouxLuma[DCTSIZE2] = {
    16, 16, 16, 18,  25,  37,  56,  85,  16, 17, 20,  27,  34,  40,  53,  75,
    16, 20, 24, 31,  43,  62,  91,  135, 18, 27, 31,  40,  53,  74,  106, 156,
    25, 34, 43, 53,  69,  94,  131, 189, 37, 40, 62,  74,  94,  124, 169, 238,
    56, 53, 91, 106, 131, 169, 226, 311, 85, 75, 135, 156, 189, 238, 311, 418};
// The luma table's share of libjpeg's scaling, in tenths.
constexpr int kLumaScalingTenths = 7;
// A coefficient goes up a step when what is left over is more than this many tenths of a step.
constexpr int kRoundUpPastTenths = 7;

struct Encoder
{
    // The picture with every quantizer 1: its DCT coefficients, read back unquantized.
    jpeg_compress_struct exact{};
    jpeg_decompress_struct coefficients{};
    jpeg_compress_struct info{};
    JpegErrorManager errors;
    unsigned char* exactBuffer = nullptr;
    unsigned long exactSize = 0;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool exactCreated = false;
    bool coefficientsCreated = false;
    bool created = false;

    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&info);
        if (coefficientsCreated)
            jpeg_destroy_decompress(&coefficients);
        if (exactCreated)
            jpeg_destroy_compress(&exact);
        std::free(buffer);
        std::free(exactBuffer);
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

// The quantized level of a coefficient of magnitude `size` for quantizer `step`.
JCOEF quantized(int value, int step)
{
    const int size = std::abs(value);
    int level = size / step;
    if ((size - level * step) * 10 > step * kRoundUpPastTenths)
        ++level;
    return JCOEF(value < 0 ? -level : level);
}

// Compresses the picture with every quantizer 1 (4:2:0, as the copy will be) and reads its
// coefficients back: the DCT of the picture, which libjpeg does not hand out otherwise.
jvirt_barray_ptr* exactCoefficients(Encoder* e, const QImage* rgbx)
{
    jpeg_compress_struct* exact = &e->exact;
    exact->err = &e->errors.base;
    jpeg_create_compress(exact);
    e->exactCreated = true;
    jpeg_mem_dest(exact, &e->exactBuffer, &e->exactSize);
    exact->image_width = JDIMENSION(rgbx->width());
    exact->image_height = JDIMENSION(rgbx->height());
    exact->input_components = 4;
    // RGB32 is 0xffRRGGBB in native order: BGRX bytes on a little-endian machine.
    const bool bgrx = rgbx->format() == QImage::Format_RGB32;
    exact->in_color_space =
        bgrx ? (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB) : JCS_EXT_RGBX;
    jpeg_set_defaults(exact);
    jpeg_set_quality(exact, 100, TRUE);
    jpeg_start_compress(exact, TRUE);
    while (exact->next_scanline < exact->image_height) {
        JSAMPROW row = const_cast<uchar*>(rgbx->constScanLine(int(exact->next_scanline)));
        jpeg_write_scanlines(exact, &row, 1);
    }
    jpeg_finish_compress(exact);

    jpeg_decompress_struct* in = &e->coefficients;
    in->err = &e->errors.base;
    jpeg_create_decompress(in);
    e->coefficientsCreated = true;
    jpeg_mem_src(in, e->exactBuffer, e->exactSize);
    jpeg_read_header(in, TRUE);
    return jpeg_read_coefficients(in);
}

// Touches the encoder only through its pointer, which never changes after setjmp().
bool encodeInto(Encoder* e, const QImage* rgbx, int quality, const JpegMetadata* metadata)
{
    if (setjmp(e->errors.jump))
        return false;
    e->errors.install();
    jvirt_barray_ptr* arrays = exactCoefficients(e, rgbx);
    jpeg_decompress_struct* in = &e->coefficients;
    jpeg_compress_struct* out = &e->info;
    out->err = &e->errors.base;
    jpeg_create_compress(out);
    e->created = true;
    jpeg_mem_dest(out, &e->buffer, &e->size);
    jpeg_copy_critical_parameters(in, out);
    jpeg_set_quality(out, quality, TRUE);
    jpeg_add_quant_table(out, 0, kRobidouxLuma,
                         jpeg_quality_scaling(quality) * kLumaScalingTenths / 10, TRUE);
    for (int c = 0; c < out->num_components; ++c) {
        const jpeg_component_info& component = in->comp_info[c];
        const UINT16* steps = out->quant_tbl_ptrs[out->comp_info[c].quant_tbl_no]->quantval;
        for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
            JBLOCKARRAY blocks = (*in->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(in),
                                                                arrays[c], row, 1, TRUE);
            for (JDIMENSION column = 0; column < component.width_in_blocks; ++column) {
                JCOEF* block = blocks[0][column];
                for (int k = 0; k < DCTSIZE2; ++k)
                    block[k] = quantized(block[k], steps[k]);
            }
        }
    }
    out->optimize_coding = TRUE;
    if (qint64(rgbx->width()) * rgbx->height() >= kJpegProgressiveFromPixels)
        jpeg_simple_progression(out);
    jpeg_write_coefficients(out, arrays);
    for (const JpegSegment& segment : metadata->segments) {
        if (segment.marker < 0xE1 || segment.marker > 0xEF || segment.payload.size() > 65533)
            continue;
        jpeg_write_marker(out, segment.marker,
                          reinterpret_cast<const JOCTET*>(segment.payload.constData()),
                          unsigned(segment.payload.size()));
    }
    if (!metadata->iccProfile.isEmpty()) {
        jpeg_write_icc_profile(out,
                               reinterpret_cast<const JOCTET*>(metadata->iccProfile.constData()),
                               unsigned(metadata->iccProfile.size()));
    }
    jpeg_finish_compress(out);
    return true;
}

} // namespace

Result<QByteArray> encodeJpeg(const QImage& image, int quality, const JpegMetadata& metadata)
{
    if (image.isNull())
        return Failure{QCoreApplication::translate("mv::JpegEncoder", "No picture to compress"),
                       {}};
    const QImage rgbx = opaqueRgbx(image);
    auto encoder = std::make_unique<Encoder>();
    if (!encodeInto(encoder.get(), &rgbx, std::clamp(quality, 0, 100), &metadata))
        return Failure{QString::fromLocal8Bit(encoder->errors.message), {}};
    return QByteArray(reinterpret_cast<const char*>(encoder->buffer), qsizetype(encoder->size));
}

} // namespace mv
