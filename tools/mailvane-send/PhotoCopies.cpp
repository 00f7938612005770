/*
 * Copies the user's photos into numbered subfolders of a folder, one photo per subfolder. Each
 * copy is unchanged, converted to JPEG or scaled and compressed, and the copies' paths are
 * returned. For each photo, copyPhotos checks for cancellation, creates the subfolder, then hands
 * the photo to copyAsIs or copyScaled. These name the copy through nameFor and write it. The first
 * failure or a cancellation ends the run at once, and the result keeps the paths of the photos
 * already copied.
 */
#include "tools/mailvane-send/PhotoCopies.h"

#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/ScaledJpegCopy.h"
#include "tools/mailvane-send/FileCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace mv {

namespace {

// GIF is matched only against "gif". Every other format is compared against the JPEG extensions,
// in any letter case, so "A.JPE" fits JPEG.
bool extensionFits(const QString& fileName, ImageFormat format)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (format == ImageFormat::Gif)
        return extension == u"gif";
    return extension == u"jpg" || extension == u"jpeg" || extension == u"jpe";
}

// The photo's name with the extension of the format it is sent in.
QString nameFor(const QString& photo, ImageFormat sentAs)
{
    const QFileInfo info(photo);
    if (extensionFits(info.fileName(), sentAs))
        return info.fileName();
    // Without a suffix the whole name is kept and the extension appended; otherwise only the last
    // suffix is replaced. For example, "scan" sent as JPEG becomes "scan.jpg" and "trip.day1.png"
    // becomes "trip.day1.jpg".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return base + (sentAs == ImageFormat::Gif ? QStringLiteral(".gif") : QStringLiteral(".jpg"));
}

QString convertToJpeg(const QString& photo, const QString& destination)
{
    const ImageResult loaded = loadImage(photo);
    if (!loaded.ok())
        return loaded.error;
    const JpegEncoding jpeg = encodeJpeg(loaded.image, ConversionQuality);
    if (!jpeg.error.isEmpty())
        return QStringLiteral("Cannot compress %1: %2").arg(photo, jpeg.error);
    // QSaveFile writes to a temporary file and only the commit puts it at the destination, so a
    // failed write leaves no partial JPEG there.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg.data) != jpeg.data.size() ||
        !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(destination, file.errorString());
    return {};
}

QString copyAsIs(const QString& photo, ImageFormat format, const QString& folder, QString* copy)
{
    const bool keeps = format == ImageFormat::Jpeg || format == ImageFormat::Gif;
    *copy = QDir(folder).filePath(nameFor(photo, keeps ? format : ImageFormat::Jpeg));
    if (!keeps)
        return convertToJpeg(photo, *copy);
    return copyFileContents(photo, *copy);
}

QString copyScaled(const QString& photo, const PhotoCopyMode& mode, const QString& folder,
                   QString* copy)
{
    *copy = QDir(folder).filePath(nameFor(photo, ImageFormat::Jpeg));
    return writeScaledJpeg(photo, *copy, mode.box, mode.quality);
}

} // namespace

QString checkPhotoFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1: no such file").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    if (!info.isReadable())
        return QStringLiteral("%1 cannot be read").arg(path);
    if (detectImageFileFormat(path) == ImageFormat::Unknown)
        return QStringLiteral("%1 is not an image file").arg(path);
    return {};
}

PhotoCopies copyPhotos(const QStringList& photos, const QString& folder, const PhotoCopyMode& mode,
                       const std::function<bool()>& cancelled)
{
    PhotoCopies result;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        if (cancelled && cancelled()) {
            result.cancelled = true;
            return result;
        }
        // Subfolders are numbered from 1 in photo order, so the third photo goes into "3". mkpath
        // also creates folder itself when it is missing.
        const QString subfolder = QDir(folder).filePath(QString::number(i + 1));
        if (!QDir().mkpath(subfolder)) {
            result.error = QStringLiteral("Cannot create %1").arg(subfolder);
            return result;
        }
        const QString& photo = photos[i];
        QString copy;
        // Each copier returns an error text that is empty on success, and that text becomes the
        // run's error directly. The path in copy is set even when writing fails, but it is only
        // appended on success.
        result.error = mode.asIs ? copyAsIs(photo, detectImageFileFormat(photo), subfolder, &copy)
                                 : copyScaled(photo, mode, subfolder, &copy);
        if (!result.error.isEmpty())
            return result;
        result.paths.append(copy);
    }
    return result;
}

} // namespace mv
