#include "host/imageservices/JpegDecoder.h"

#include "host/imageservices/DecodeBudget.h"
#include "host/imageservices/FitSize.h"
#include "host/imageservices/ImageLimits.h"
#include "host/imageservices/JpegErrorManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace mv {
namespace {

// A JPEG of several scans (progressive ones) keeps all its coefficients while decoding, whatever
// the output size: 2 bytes per sample, 3 bytes a pixel for the usual colour photo, 6 without
// chroma subsampling. A picture that would need more than this is refused before libjpeg
// allocates it; libjpeg's own limit, a little higher, is only a backstop.
constexpr qint64 kMaxDecoderMemory = 512LL * 1024 * 1024;
constexpr long kLibjpegMemoryLimit = long(kMaxDecoderMemory + 32LL * 1024 * 1024);
constexpr qint64 kMegabyte = 1024 * 1024;
constexpr int kRowsPerRead = 16;
constexpr double kLeftForTheFilter = 1.5;

struct Decoder
{
    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};
    JpegErrorManager errors;
    const JpegDecodeControl* control = nullptr;
    QImage image;
    std::vector<JSAMPLE> cmykRows;
    bool created = false;
    // Released after libjpeg's memory, when the decoder goes.
    DecodeBudget::Lease memory;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// Jumps back to the setjmp() frame. Nothing with a destructor may be alive in the frames it
// leaves, so the message is plain text: a Qt string there would never be freed.
[[noreturn]] void fail(Decoder& d, const char* message)
{
    std::snprintf(d.errors.message, sizeof d.errors.message, "%s", message);
    std::longjmp(d.errors.jump, 1);
}

// A message for the user; the string is gone when this returns, before the caller jumps out.
void setMessage(Decoder& d, const QString& message)
{
    std::snprintf(d.errors.message, sizeof d.errors.message, "%s",
                  message.toLocal8Bit().constData());
}

// Puts the refusal of a picture whose declared size is too large into the decoder's message;
// its strings are gone when this returns, before the caller jumps out.
bool refuseDeclaredSize(Decoder& d, QByteArrayView jpeg)
{
    const jpeg_decompress_struct& info = d.info;
    const QString refusal =
        checkDeclaredSize(QSize(int(std::min<JDIMENSION>(info.image_width, INT_MAX)),
                                int(std::min<JDIMENSION>(info.image_height, INT_MAX))),
                          jpeg.size(), d.control->name);
    if (refusal.isEmpty())
        return false;
    std::snprintf(d.errors.message, sizeof d.errors.message, "%s",
                  refusal.toLocal8Bit().constData());
    return true;
}

qint64 roundedUp(qint64 value, qint64 step)
{
    return (value + step - 1) / step * step;
}

// What libjpeg will allocate for the decoding set up in info (after
// jpeg_calc_output_dimensions()): for a file of several scans the coefficients of the whole
// picture (one 64-coefficient block of 2-byte values per 8 x 8 samples of each component, rounded
// up to whole MCUs, as libjpeg allocates them), else those of one MCU row; and the rows of the
// sample and output buffers.
qint64 libjpegMemory(jpeg_decompress_struct& info)
{
    const bool wholePicture = jpeg_has_multiple_scans(&info) || info.buffered_image;
    qint64 bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const qint64 blocksAcross = roundedUp(component.width_in_blocks, component.h_samp_factor);
        const qint64 blockRows =
            wholePicture ? roundedUp(component.height_in_blocks, component.v_samp_factor)
                         : component.v_samp_factor;
        bytes += blocksAcross * blockRows * DCTSIZE2 * qint64(sizeof(JCOEF));
        bytes += blocksAcross * DCTSIZE * qint64(component.v_samp_factor) * DCTSIZE * 3;
    }
    return bytes + qint64(info.output_width) * info.max_v_samp_factor * DCTSIZE * 4 * 2;
}

// Puts the refusal of a picture that would need more decoder memory than the ceiling into the
// decoder's message; its strings are gone when this returns, before the caller jumps out.
bool refuseMemory(Decoder& d, qint64 needed)
{
    if (needed <= kMaxDecoderMemory)
        return false;
    const QString refusal =
        QCoreApplication::translate("mv::JpegDecoder",
                                    "%1 is too large to decode (%2 MB of memory; at most %3 MB)")
            .arg(d.control->name)
            .arg((needed + kMegabyte - 1) / kMegabyte)
            .arg(kMaxDecoderMemory / kMegabyte);
    std::snprintf(d.errors.message, sizeof d.errors.message, "%s",
                  refusal.toLocal8Bit().constData());
    return true;
}

// Called by libjpeg between rows and, for progressive files, between scans while it reads them.
void monitorProgress(j_common_ptr common)
{
    auto* d = reinterpret_cast<Decoder*>(common->client_data);
    const jpeg_progress_mgr& p = *common->progress;
    if (d->control->cancel && d->control->cancel->load(std::memory_order_relaxed))
        fail(*d, "Cancelled");
    if (d->control->percent && p.pass_limit > 0 && p.total_passes > 0) {
        const double done =
            (p.completed_passes + double(p.pass_counter) / p.pass_limit) / p.total_passes;
        d->control->percent->store(std::clamp(int(done * 100), 0, 100), std::memory_order_relaxed);
    }
}

void start(Decoder& d, QByteArrayView jpeg)
{
    d.info.err = d.errors.install();
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.info.client_data = &d;
    d.info.mem->max_memory_to_use = kLibjpegMemoryLimit;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d.info, TRUE);
}

// The smallest scale M/8 that keeps the picture LeftForTheFilter times as large as its fitted
// size: the DCT scaling alone blurs and aliases a little at block edges, and a picture shrunk the
// rest of the way by the Lanczos filter comes out sharper and closer to one filtered from the
// full size (and faster than decoding it whole).
void chooseScale(jpeg_decompress_struct& info, QSize box)
{
    const QSize full(int(info.image_width), int(info.image_height));
    const QSize target = fitSize(full, box);
    if (target == full)
        return;
    const double scale =
        std::max(double(target.width()) / full.width(), double(target.height()) / full.height());
    info.scale_num =
        std::clamp(unsigned(std::ceil(scale * kLeftForTheFilter * 8.0 - 1e-9)), 1U, 8U);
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

void readPixels(Decoder& d, QByteArrayView jpeg)
{
    jpeg_decompress_struct& info = d.info;
    if (refuseDeclaredSize(d, jpeg))
        std::longjmp(d.errors.jump, 1);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_calc_output_dimensions(&info);
    const qint64 decoderBytes = libjpegMemory(info);
    if (refuseMemory(d, decoderBytes))
        std::longjmp(d.errors.jump, 1);
    // The shared budget holds what libjpeg allocates and the picture decoded into.
    const qint64 pictureBytes = qint64(info.output_width) * info.output_height * 4;
    d.memory = d.control->budget->claim(decoderBytes + pictureBytes, d.control->cancel);
    if (!d.memory.granted())
        fail(d, "Cancelled");
    d.progress.progress_monitor = monitorProgress;
    info.progress = &d.progress;
    jpeg_start_decompress(&info);
    d.image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGBX8888);
    if (d.image.isNull()) {
        setMessage(d, QCoreApplication::translate("mv::JpegDecoder", "Out of memory"));
        std::longjmp(d.errors.jump, 1);
    }
    if (cmyk)
        d.cmykRows.resize(size_t(info.output_width) * 4 * kRowsPerRead);
    std::array<JSAMPROW, kRowsPerRead> rows;
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const int count = int(std::min<JDIMENSION>(kRowsPerRead, info.output_height - first));
        for (int i = 0; i < count; ++i) {
            rows[size_t(i)] = cmyk ? d.cmykRows.data() + size_t(i) * info.output_width * 4
                                   : d.image.scanLine(int(first) + i);
        }
        const JDIMENSION read = jpeg_read_scanlines(&info, rows.data(), JDIMENSION(count));
        if (cmyk) {
            for (JDIMENSION i = 0; i < read; ++i)
                cmykRowToRgb(rows[i], d.image.scanLine(int(first + i)), info.output_width);
        }
    }
    jpeg_finish_decompress(&info);
    if (d.control->percent)
        d.control->percent->store(100, std::memory_order_relaxed);
}

// The setjmp() frames below touch the decoder only through its pointer, which never changes.
bool decodeInto(Decoder* d, QByteArrayView jpeg)
{
    if (setjmp(d->errors.jump))
        return false;
    start(*d, jpeg);
    if (d->control->box.isValid())
        chooseScale(d->info, d->control->box);
    readPixels(*d, jpeg);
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

Result<QImage> decodeJpeg(QByteArrayView jpeg, const JpegDecodeControl& control)
{
    auto decoder = std::make_unique<Decoder>();
    decoder->control = &control;
    if (!decodeInto(decoder.get(), jpeg))
        return Failure{QString::fromLocal8Bit(decoder->errors.message), {}};
    return std::move(decoder->image);
}

Result<QImage> decodeJpeg(QByteArrayView jpeg, QSize box)
{
    JpegDecodeControl control;
    control.box = box;
    return decodeJpeg(jpeg, control);
}

} // namespace mv
