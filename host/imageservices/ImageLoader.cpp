#include "host/imageservices/ImageLoader.h"

#include "host/imageservices/ExifOrientation.h"
#include "host/imageservices/FitSize.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/JpegDecoder.h"
#include "host/imageservices/JpegExif.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace mv {
namespace {

QImage scaledToFit(const QImage& image, QSize box)
{
    if (!box.isValid())
        return image;
    const QSize size = fitSize(image.size(), box);
    if (size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

ImageResult loadJpeg(const QByteArray& data, const QString& name, QSize box)
{
    const int orientation = readJpegExif(data).orientation;
    const QSize storedBox = orientationSwapsSides(orientation) ? box.transposed() : box;
    ImageResult decoded = decodeJpeg(data, storedBox);
    if (!decoded.ok())
        return ImageResult::failure(QStringLiteral("%1 is damaged: %2").arg(name, decoded.error));
    return ImageResult::success(scaledToFit(applyExifOrientation(decoded.image, orientation), box));
}

ImageResult loadWithQt(const QByteArray& data, ImageFormat format, const QString& name, QSize box)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, imageFormatReaderName(format));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        return ImageResult::failure(
            QStringLiteral("%1 is damaged or unsupported: %2").arg(name, reader.errorString()));
    }
    return ImageResult::success(scaledToFit(image, box));
}

} // namespace

bool readImageFile(const QString& path, QByteArray& data, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

ImageResult loadImageData(const QByteArray& data, const QString& name, QSize box)
{
    const ImageFormat format = detectImageFormat(data);
    if (format == ImageFormat::Unknown)
        return ImageResult::failure(QStringLiteral("%1 is not an image file").arg(name));
    if (format == ImageFormat::Jpeg)
        return loadJpeg(data, name, box);
    return loadWithQt(data, format, name, box);
}

ImageResult loadImage(const QString& path, QSize box)
{
    QByteArray data;
    QString error;
    if (!readImageFile(path, data, error))
        return ImageResult::failure(error);
    return loadImageData(data, path, box);
}

} // namespace mv
