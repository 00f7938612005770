#include "host/imageservices/Thumbnail.h"

#include "host/imageservices/ExifOrientation.h"
#include "host/imageservices/FitSize.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegDecoder.h"
#include "host/imageservices/JpegHead.h"
#include "host/imageservices/Resampler.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace mv {
namespace {

// Cameras often pad a 4:3 thumbnail of a 3:2 photo with black bars; such a thumbnail would
// show the bars, so it is only used when its proportions match the photo's.
bool sameProportions(QSize a, QSize b)
{
    const qint64 crossDifference =
        std::llabs(qint64(a.width()) * b.height() - qint64(a.height()) * b.width());
    // Allow one pixel of rounding on the thumbnail's longer side.
    return crossDifference <= qint64(std::max(b.width(), b.height()));
}

} // namespace

Result<QImage> embeddedThumbnail(const QString& path, int size)
{
    if (size <= 0)
        return Failure{
            QCoreApplication::translate("mv::Thumbnail", "Invalid thumbnail size %1").arg(size),
            {}};
    const Result<JpegHead> read = readJpegHead(path);
    if (!read)
        return Failure{read.error(), {}};
    const JpegHead& head = read.value();
    if (!head.complete || head.exif.thumbnail.isEmpty())
        return Failure{
            QCoreApplication::translate("mv::Thumbnail", "%1 has no embedded thumbnail").arg(path),
            {}};
    const Result<QImage> thumb = decodeJpeg(head.exif.thumbnail);
    if (!thumb.ok())
        return Failure{
            QCoreApplication::translate("mv::Thumbnail", "%1 has an unreadable thumbnail")
                .arg(path),
            {}};
    const QSize stored = thumb.value().size();
    if (std::max(stored.width(), stored.height()) < size || !sameProportions(stored, head.size))
        return Failure{
            QCoreApplication::translate("mv::Thumbnail", "%1 has no suitable thumbnail").arg(path),
            {}};
    // Sized from the photo's own dimensions, so that both ways give the same thumbnail size.
    const int orientation = head.exif.orientation;
    const QSize fitted =
        fitSize(head.size, orientationSwapsSides(orientation) ? QSize(size, size).transposed()
                                                              : QSize(size, size));
    return applyExifOrientation(resampleImage(thumb.value(), fitted.boundedTo(stored)),
                                orientation);
}

Result<QImage> makeThumbnail(const QString& path, int size)
{
    if (size <= 0)
        return Failure{
            QCoreApplication::translate("mv::Thumbnail", "Invalid thumbnail size %1").arg(size),
            {}};
    if (detectImageFileFormat(path) == ImageFormat::Jpeg) {
        Result<QImage> embedded = embeddedThumbnail(path, size);
        if (embedded.ok())
            return embedded;
    }
    return loadImage(path, QSize(size, size));
}

int thumbnailDecodeSize(int size)
{
    return std::max(size, 256);
}

} // namespace mv
