/*
 * Loads photos from a file or from bytes. The format is detected from the leading bytes: JPEGs go
 * through the project's own decoder, which can shrink while decoding, and other formats go through
 * Qt's QImageReader. When the header gives a size, both paths refuse an oversized picture before
 * decoding it. Both then fit the result into the options' box with the resampler and apply the
 * EXIF orientation last, to the small picture. loadPhoto reads the file and hands the bytes to
 * loadPhotoData, and loadImage and loadImageData wrap those two with only a box.
 */
#include "host/imageservices/ImageLoader.h"

#include "host/imageservices/DecodeBudget.h"
#include "host/imageservices/ExifOrientation.h"
#include "host/imageservices/FitSize.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLimits.h"
#include "host/imageservices/JpegDecoder.h"
#include "host/imageservices/JpegHead.h"
#include "host/imageservices/PictureFile.h"
#include "host/imageservices/Resampler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

namespace mv {
namespace {

// An invalid target (no box) or one already matching the picture returns it unchanged, so only a
// real change of size reaches the resampler.
QImage fitted(const QImage& image, QSize target)
{
    if (!target.isValid() || target == image.size())
        return image;
    return resampleImage(image, target);
}

Failure failure(QString error)
{
    return Failure{std::move(error), {}};
}

Result<LoadedPhoto> loadJpeg(const QByteArray& data, const QString& name,
                             const LoadOptions& options)
{
    // The declared size is checked here only when the head was parsed completely; otherwise
    // decodeJpeg still checks the size from libjpeg's header.
    const JpegHead head = parseJpegHead(data);
    if (head.complete) {
        const QString refusal = checkDeclaredSize(head.size, data.size(), name);
        if (!refusal.isEmpty())
            return failure(refusal);
    }
    const int orientation = head.exif.orientation;
    const bool swaps = orientationSwapsSides(orientation);
    JpegDecodeControl control;
    // When the orientation swaps sides, the stored picture is fitted into the transposed box, so
    // that once turned upright it fits the caller's box; a box of 800 x 600 becomes 600 x 800.
    control.box = swaps ? options.box.transposed() : options.box;
    control.cancel = options.cancel;
    control.percent = options.percent;
    control.name = name;
    Result<QImage> decoded = decodeJpeg(data, control);
    if (!decoded.ok()) {
        // A decode that fails after the cancel flag is set reports cancelled, not its "Cancelled"
        // text dressed up as damage.
        if (options.cancel && options.cancel->load())
            return Failure::cancelled();
        // The decoder's size and memory refusals already begin with the name and pass through;
        // other errors get the "is damaged" prefix.
        if (decoded.error().startsWith(name))
            return failure(decoded.error());
        return failure(QCoreApplication::translate("mv::ImageLoader", "%1 is damaged: %2")
                           .arg(name, decoded.error()));
    }
    // The target follows from the declared size, not from the DCT-scaled one, whose sides are
    // rounded up separately.
    const QSize stored = head.complete ? head.size : decoded.value().size();
    QSize target = fitSize(stored, control.box);
    // Keeps the resampler from enlarging the decoded picture when it came out smaller than the
    // fitted size.
    target = target.boundedTo(decoded.value().size());
    LoadedPhoto photo;
    photo.image = applyExifOrientation(fitted(decoded.value(), target), orientation);
    // fullSize is the upright size, so its sides swap with the orientation.
    photo.fullSize = swaps ? stored.transposed() : stored;
    return photo;
}

Result<LoadedPhoto> loadWithQt(const QByteArray& data, ImageFormat format, const QString& name,
                               const LoadOptions& options)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, imageFormatReaderName(format));
    const QSize declared = reader.size();
    if (declared.isValid()) {
        const QString refusal = checkDeclaredSize(declared, data.size(), name);
        if (!refusal.isEmpty())
            return failure(refusal);
    }
    // Qt's own limit is lower than ours; the check above keeps to ours.
    reader.setAllocationLimit(int(kMaxImagePixels * 4 / (1024 * 1024)) + 1);
    // Turning auto-transform off lets the orientation be applied after fitting, as on the JPEG
    // path.
    reader.setAutoTransform(false);
    const int orientation = orientationOfTransformation(int(reader.transformation()));
    // The decoded picture is what Qt's readers need most; it comes from the shared budget too.
    const qint64 pictureBytes =
        declared.isValid() ? qint64(declared.width()) * declared.height() * 4 : 0;
    // With no declared size nothing is claimed (0 bytes). A lease that is not granted is reported
    // as cancelled.
    const DecodeBudget::Lease memory = DecodeBudget::shared().claim(pictureBytes, options.cancel);
    if (!memory.granted()) {
        return Failure::cancelled();
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return failure(
            QCoreApplication::translate("mv::ImageLoader", "%1 is damaged or unsupported: %2")
                .arg(name, reader.errorString()));
    }
    // Cancelling is only checked once the read has finished, since this path has no progress
    // callback.
    if (options.cancel && options.cancel->load()) {
        return Failure::cancelled();
    }
    const QSize box = orientationSwapsSides(orientation) ? options.box.transposed() : options.box;
    LoadedPhoto photo;
    photo.image = applyExifOrientation(fitted(image, fitSize(image.size(), box)), orientation);
    photo.fullSize = orientationSwapsSides(orientation) ? image.size().transposed() : image.size();
    // This path has no progress reporting, so 100 is stored only at the end.
    if (options.percent)
        options.percent->store(100);
    return photo;
}

} // namespace

// Qt's transformation flags map to EXIF orientations 2 to 8; no transformation, or any other
// value, gives 1, upright.
int orientationOfTransformation(int transformation)
{
    switch (transformation) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

Result<QByteArray> readImageFile(const QString& path)
{
    QFile file;
    if (Status opened = openPictureFile(file, path); !opened)
        return opened.failure();
    QByteArray data = file.readAll();
    // The failure carries the translated message naming the path and, as its second field, Qt's
    // bare error text.
    if (file.error() != QFileDevice::NoError)
        return Failure{QCoreApplication::translate("mv::ImageLoader", "Cannot read %1: %2")
                           .arg(path, file.errorString()),
                       file.errorString()};
    return data;
}

Result<LoadedPhoto> loadPhotoData(const QByteArray& data, const QString& name,
                                  const LoadOptions& options)
{
    // Unknown bytes are refused before any decoder sees them.
    const ImageFormat format = detectImageFormat(data);
    if (format == ImageFormat::Unknown)
        return failure(
            QCoreApplication::translate("mv::ImageLoader", "%1 is not an image file").arg(name));
    Result<LoadedPhoto> photo = format == ImageFormat::Jpeg
                                    ? loadJpeg(data, name, options)
                                    : loadWithQt(data, format, name, options);
    // Metadata is read from the original bytes, and only after a successful load.
    if (photo.ok() && options.keepMetadata)
        photo->metadata = KeptMetadata::read(data);
    return photo;
}

Result<LoadedPhoto> loadPhoto(const QString& path, const LoadOptions& options)
{
    const Result<QByteArray> data = readImageFile(path);
    if (!data)
        return failure(data.error());
    return loadPhotoData(data.value(), path, options);
}

Result<QImage> loadImageData(const QByteArray& data, const QString& name, QSize box)
{
    LoadOptions options;
    options.box = box;
    Result<LoadedPhoto> photo = loadPhotoData(data, name, options);
    if (!photo)
        return photo.failure();
    return std::move(photo->image);
}

Result<QImage> loadImage(const QString& path, QSize box)
{
    LoadOptions options;
    options.box = box;
    Result<LoadedPhoto> photo = loadPhoto(path, options);
    if (!photo)
        return photo.failure();
    return std::move(photo->image);
}

} // namespace mv
