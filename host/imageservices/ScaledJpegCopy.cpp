#include "host/imageservices/ScaledJpegCopy.h"

#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegEncoder.h"

#include <QSaveFile>

namespace mv {

QString writeScaledJpeg(const QString& source, const QString& destination, QSize box, int quality)
{
    if (box.width() <= 0 || box.height() <= 0)
        return QStringLiteral("Invalid size %1 x %2").arg(box.width()).arg(box.height());
    const ImageResult loaded = loadImage(source, box);
    if (!loaded.ok())
        return loaded.error;
    const JpegEncoding jpeg = encodeJpeg(loaded.image, quality);
    if (!jpeg.error.isEmpty())
        return QStringLiteral("Cannot compress %1: %2").arg(source, jpeg.error);
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg.data) != jpeg.data.size() ||
        !file.commit()) {
        return QStringLiteral("Cannot write %1: %2").arg(destination, file.errorString());
    }
    return {};
}

} // namespace mv
