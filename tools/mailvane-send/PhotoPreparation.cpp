/*
 * Turns the user's photos into the pictures of the message, in order. In as-is mode, preparePhotos
 * walks the photos one by one through prepare, which reads a JPEG or GIF in place and converts
 * anything else to a numbered JPEG in the folder. Otherwise scalePhotos checks every photo and
 * then hands all of them to writeJpegCopies at once as numbered scaled JPEGs. Each result pairs
 * the file to read with the photo as given and the recipient's name from nameFor.
 */
#include "tools/mailvane-send/PhotoPreparation.h"

#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/ParallelJpegCopies.h"
#include "host/imageservices/ScaledJpegCopy.h"
#include "mail/body/PictureCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mv {

namespace {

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
    // Only the last suffix is replaced, or the extension is appended when there is none. For
    // example, "IMG.PNG" sent as JPEG becomes "IMG.jpg".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return base + (sentAs == ImageFormat::Gif ? QStringLiteral(".gif") : QStringLiteral(".jpg"));
}

Status writeJpeg(const QString& photo, const QString& destination)
{
    const Result<QImage> loaded = loadImage(photo);
    if (!loaded.ok())
        return Failure{loaded.error(), {}};
    const Result<QByteArray> jpeg = encodeJpeg(loaded.value(), kConversionQuality);
    if (!jpeg.ok())
        return Failure{QCoreApplication::translate("mv::PhotoPreparation", "Cannot compress %1: %2")
                           .arg(photo, jpeg.error()),
                       jpeg.error()};
    // The JPEG appears at the destination only on commit, so a failed write leaves no partial
    // file.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg.value()) != jpeg->size() ||
        !file.commit())
        return Failure{QCoreApplication::translate("mv::PhotoPreparation", "Cannot write %1: %2")
                           .arg(destination, file.errorString()),
                       file.errorString()};
    return {};
}

// A decoder shows a cut-off photo with a grey rest and would hide the damage in a copy: the
// original is checked first, as the message pipeline checks the photos it reads in place.
Status checkWhole(const QString& photo)
{
    const Result<PictureFormat> checked = checkPictureFile(photo, photo);
    if (!checked)
        return checked.failure();
    return {};
}

Result<PlacedPicture> prepare(const QString& photo, int number, const QString& folder,
                              const PhotoMode& mode)
{
    const ImageFormat format = detectImageFileFormat(photo);
    // Read in place: by its absolute path, since the pipeline takes a relative one as a file of
    // the working folder; the body may still name it as it was given.
    if (mode.asIs && (format == ImageFormat::Jpeg || format == ImageFormat::Gif))
        return PlacedPicture{QDir::isRelativePath(photo) ? QFileInfo(photo).absoluteFilePath()
                                                         : photo,
                             photo, nameFor(photo, format)};
    if (const Status whole = checkWhole(photo); !whole)
        return whole.failure();
    // The copy is named by position, not by the photo's name. Two photos called "a.png" from
    // different folders become "1.jpg" and "2.jpg" and cannot overwrite each other.
    const QString copy = QDir(folder).filePath(QStringLiteral("%1.jpg").arg(number));
    if (mode.asIs) {
        if (const Status written = writeJpeg(photo, copy); !written)
            return written.failure();
    } else if (const Status written =
                   writeScaledJpeg(photo, copy, mode.box, mode.quality, mode.keepLocation);
               !written) {
        return written.failure();
    }
    return PlacedPicture{copy, photo, nameFor(photo, ImageFormat::Jpeg)};
}

// Scaled copies are made several at once on all cores; cancelling stops the running ones.
Result<QList<PlacedPicture>> scalePhotos(const QStringList& photos, const QString& folder,
                                         const PhotoMode& mode,
                                         const std::function<bool()>& cancelled)
{
    QList<JpegCopyJob> jobs;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // Every photo is checked before any scaling starts, so one damaged photo fails the run
        // before a single copy is written.
        if (const Status whole = checkWhole(photos[i]); !whole)
            return whole.failure();
        jobs.append({photos[i], QDir(folder).filePath(QStringLiteral("%1.jpg").arg(i + 1))});
    }
    // The callback ignores its argument; it returns true to go on and false once cancelled() is
    // true.
    const QList<Status> copies = writeJpegCopies(
        jobs, mode.box, mode.quality, [&cancelled](int) { return !(cancelled && cancelled()); }, 0,
        mode.keepLocation);
    if (anyCancelled(copies)) {
        // Every destination is removed, finished ones included, so a cancelled run leaves no
        // scaled copies behind.
        for (const JpegCopyJob& job : std::as_const(jobs))
            QFile::remove(job.destination);
        return Failure::cancelled();
    }
    QList<PlacedPicture> pictures;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        // The first failed job in photo order decides the error. A job that failed without a text
        // gets "Cannot scale" with the photo's path.
        if (!copies[i].ok())
            return Failure{
                copies[i].error().isEmpty()
                    ? QCoreApplication::translate("mv::PhotoPreparation", "Cannot scale %1")
                          .arg(photos[i])
                    : copies[i].error(),
                {}};
        pictures.append(
            PlacedPicture{jobs[i].destination, photos[i], nameFor(photos[i], ImageFormat::Jpeg)});
    }
    return pictures;
}

} // namespace

QString checkPhotoFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("mv::PhotoPreparation", "%1: no such file").arg(path);
    if (!info.isFile())
        return QCoreApplication::translate("mv::PhotoPreparation", "%1 is not a file").arg(path);
    if (!info.isReadable())
        return QCoreApplication::translate("mv::PhotoPreparation", "%1 cannot be read").arg(path);
    if (detectImageFileFormat(path) == ImageFormat::Unknown)
        return QCoreApplication::translate("mv::PhotoPreparation", "%1 is not an image file")
            .arg(path);
    return {};
}

Result<QList<PlacedPicture>> preparePhotos(const QStringList& photos, const QString& folder,
                                           const PhotoMode& mode,
                                           const std::function<bool()>& cancelled)
{
    // Scaling ignores the format, so JPEG and GIF photos are scaled into new JPEGs too.
    if (!mode.asIs)
        return scalePhotos(photos, folder, mode, cancelled);
    QList<PlacedPicture> pictures;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        if (cancelled && cancelled())
            return Failure::cancelled();
        // Numbers start at 1, so a converted first photo is written as "1.jpg".
        Result<PlacedPicture> picture = prepare(photos[i], int(i + 1), folder, mode);
        if (!picture)
            return picture.failure();
        pictures.append(std::move(picture).value());
    }
    return pictures;
}

} // namespace mv
