#include "templates/CheckedPicture.h"

#include "platform/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace mv {

namespace {

struct ScaledJpegDecoder
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    bool created = false;
    QImage decoded;

    ~ScaledJpegDecoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(static_cast<ScaledJpegDecoder*>(info->client_data)->jump, 1);
}

void noMessage(j_common_ptr) {}

// Touches the decoder only through its pointer, which never changes after setjmp().
bool decodeInto(ScaledJpegDecoder* d, const QByteArray* data, QSize stored, QSize target)
{
    if (setjmp(d->jump))
        return false;
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = jumpBack;
    d->errors.output_message = noMessage;
    jpeg_create_decompress(&d->info);
    d->info.client_data = d;
    d->created = true;
    jpeg_mem_src(&d->info, reinterpret_cast<const unsigned char*>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    jpeg_read_header(&d->info, TRUE);
    // Qt's reader turns CMYK into RGB its own way: left to it.
    if (int(d->info.image_width) != stored.width() ||
        int(d->info.image_height) != stored.height() || d->info.jpeg_color_space == JCS_CMYK ||
        d->info.jpeg_color_space == JCS_YCCK)
        return false;
    unsigned denominator = 1;
    while (denominator < 8 && int(d->info.image_width / (denominator * 2)) >= target.width() &&
           int(d->info.image_height / (denominator * 2)) >= target.height())
        denominator *= 2;
    d->info.scale_num = 1;
    d->info.scale_denom = denominator;
    d->info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d->info);
    d->decoded =
        QImage(int(d->info.output_width), int(d->info.output_height), QImage::Format_RGB32);
    if (d->decoded.isNull())
        return false;
    while (d->info.output_scanline < d->info.output_height) {
        JSAMPROW row = d->decoded.scanLine(int(d->info.output_scanline));
        jpeg_read_scanlines(&d->info, &row, 1);
    }
    jpeg_finish_decompress(&d->info);
    return true;
}

// Decodes a JPEG by libjpeg's DCT scaling straight to the smallest of 1/1, 1/2, 1/4 or 1/8 of
// its size that still covers `target` (Qt's reader decodes the whole picture first: for 24
// megapixels 96 MB and several times the time), then smooths it to `target`. Null when it
// cannot (the caller falls back to Qt's reader).
QImage decodeScaledJpeg(const QByteArray& data, QSize stored, QSize target)
{
    auto decoder = std::make_unique<ScaledJpegDecoder>();
    if (!decodeInto(decoder.get(), &data, stored, target))
        return {};
    QImage decoded = std::move(decoder->decoded);
    if (decoded.size() != target)
        decoded = decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return decoded;
}

// The picture turned as the EXIF orientation says, as Qt's reader turns it.
QImage turned(QImage image, QImageIOHandler::Transformations how)
{
    if (how == QImageIOHandler::TransformationNone)
        return image;
    if (how == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image = std::move(image).mirrored(how.testFlag(QImageIOHandler::TransformationMirror),
                                      how.testFlag(QImageIOHandler::TransformationFlip));
    if (how.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

QImage decodeCheckedPicture(const QByteArray& data, const QByteArray& format, QSize box,
                            bool upright)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // By the content alone: Qt's GIF reader, for one, decodes a file whose signature is gone.
    const QByteArray found = QImageReader::imageFormat(&buffer);
    if (found.isEmpty() || (!format.isEmpty() && found != format.toLower()))
        return {};
    buffer.seek(0);
    QImageReader reader(&buffer, found);
    reader.setAutoTransform(upright);
    const QSize size = reader.size();
    if (!acceptableDeclaredSize(size, data.size()))
        return {};
    // The box is for the picture as shown: turned upright, a sideways photo is decoded to fit
    // the box turned with it.
    if (upright && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        box.transpose();
    if (box.isValid() && (size.width() > box.width() || size.height() > box.height())) {
        const QSize target = size.scaled(box, Qt::KeepAspectRatio);
        if (found == "jpeg") {
            const QImage scaled = decodeScaledJpeg(data, size, target);
            if (!scaled.isNull())
                return turned(scaled, upright ? reader.transformation()
                                              : QImageIOHandler::TransformationNone);
        }
        reader.setScaledSize(target);
    }
    return reader.read();
}

QSize checkedPictureSize(QIODevice* device, const QByteArray& format, bool upright)
{
    const qint64 start = device->pos();
    const QByteArray found = QImageReader::imageFormat(device);
    QSize size;
    if (!found.isEmpty() && (format.isEmpty() || found == format.toLower())) {
        QImageReader reader(device, found);
        reader.setAutoTransform(upright);
        size = reader.size();
        if (!acceptableDeclaredSize(size, device->size()))
            size = QSize();
        else if (upright &&
                 reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            size.transpose();
    }
    device->seek(start);
    return size;
}

} // namespace mv
