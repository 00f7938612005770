#include "host/imageservices/Thumbnail.h"

#include "host/imageservices/ExifOrientation.h"
#include "host/imageservices/FitSize.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegDecoder.h"
#include "host/imageservices/JpegExif.h"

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

ImageResult embeddedThumbnail(const QByteArray& jpeg, int size)
{
    const JpegExif exif = readJpegExif(jpeg);
    if (exif.thumbnail.isEmpty())
        return ImageResult::failure(QStringLiteral("no embedded thumbnail"));
    const ImageResult thumb = decodeJpeg(exif.thumbnail);
    const QSize photo = readJpegSize(jpeg);
    if (!thumb.ok() || !photo.isValid())
        return ImageResult::failure(QStringLiteral("unreadable embedded thumbnail"));
    const QSize stored = thumb.image.size();
    if (std::max(stored.width(), stored.height()) < size || !sameProportions(stored, photo))
        return ImageResult::failure(QStringLiteral("unsuitable embedded thumbnail"));
    // Sized from the photo's own dimensions, so that both ways give the same thumbnail size.
    const QSize uprightPhoto = orientationSwapsSides(exif.orientation) ? photo.transposed() : photo;
    const QSize fitted = fitSize(uprightPhoto, QSize(size, size));
    const QImage upright = applyExifOrientation(thumb.image, exif.orientation);
    return ImageResult::success(
        upright.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

ImageResult makeThumbnail(const QString& path, int size)
{
    if (size <= 0)
        return ImageResult::failure(QStringLiteral("Invalid thumbnail size %1").arg(size));
    QByteArray data;
    QString error;
    if (!readImageFile(path, data, error))
        return ImageResult::failure(error);
    if (detectImageFormat(data) == ImageFormat::Jpeg) {
        ImageResult embedded = embeddedThumbnail(data, size);
        if (embedded.ok())
            return embedded;
    }
    return loadImageData(data, path, QSize(size, size));
}

} // namespace mv
