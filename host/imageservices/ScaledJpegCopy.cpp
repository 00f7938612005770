/*
 * Loads a photo through loadPhoto() scaled to a box together with its metadata. It encodes the
 * picture with encodeJpeg(), using the metadata as prepared for a copy, and saves the result
 * through QSaveFile. writeScaledJpeg() checks the box before handing over to writeJpegCopy().
 */
#include "host/imageservices/ScaledJpegCopy.h"

#include "host/imageservices/JpegEncoder.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace mv {

Status writeJpegCopy(const QString& source, const QString& destination, QSize box, int quality,
                     LoadOptions options, bool keepLocation)
{
    // The caller's box and keepMetadata are replaced; its cancel flag and progress pass through to
    // loadPhoto().
    options.box = box;
    options.keepMetadata = true;
    const Result<LoadedPhoto> load = loadPhoto(source, options);
    // A load failure, a cancel included, is returned unchanged.
    if (!load.ok())
        return load.failure();
    const LoadedPhoto& loaded = load.value();
    const Result<QByteArray> jpeg = encodeJpeg(
        loaded.image, quality, loaded.metadata.forCopy(loaded.image.size(), keepLocation));
    if (!jpeg.ok())
        return Failure{QCoreApplication::translate("mv::ScaledJpegCopy", "Cannot compress %1: %2")
                           .arg(source, jpeg.error()),
                       {}};
    // QSaveFile writes to a temporary file and replaces destination only on commit, so a failed
    // write leaves it as it was.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg.value()) != jpeg->size() ||
        !file.commit()) {
        return Failure{QCoreApplication::translate("mv::ScaledJpegCopy", "Cannot write %1: %2")
                           .arg(destination, file.errorString()),
                       {}};
    }
    return {};
}

Status writeScaledJpeg(const QString& source, const QString& destination, QSize box, int quality,
                       bool keepLocation)
{
    // An empty or negative box is refused here, because writeJpegCopy() would treat it as full
    // size.
    if (box.width() <= 0 || box.height() <= 0)
        return Failure{QCoreApplication::translate("mv::ScaledJpegCopy", "Invalid size %1 x %2")
                           .arg(box.width())
                           .arg(box.height()),
                       {}};
    return writeJpegCopy(source, destination, box, quality, {}, keepLocation);
}

} // namespace mv
