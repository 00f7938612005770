/*
 * Fits a picture into a box, compresses it as JPEG and writes it under a name not yet taken in the
 * folder. The picture, name and folder are checked before any encoding. The JPEG is made once,
 * before any name is tried, so a name clash costs only another open.
 */
#include "host/imageservices/NewJpegFile.h"

#include "host/imageservices/FitSize.h"
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/Resampler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace mv {

Result<QString> writeNewJpegFile(const QImage& picture, const QString& folder,
                                 const QString& baseName, QSize box, int quality)
{
    if (picture.isNull())
        return Failure{QCoreApplication::translate("mv::NewJpegFile", "No picture to write"), {}};
    // A slash or a dot name would put the file outside the folder or onto a folder itself.
    if (baseName.isEmpty() || baseName.contains(QLatin1Char('/')) || baseName == u"." ||
        baseName == u"..")
        return Failure{
            QCoreApplication::translate("mv::NewJpegFile", "Invalid file name %1").arg(baseName),
            {}};
    if (!QDir(folder).exists())
        return Failure{QCoreApplication::translate("mv::NewJpegFile", "No folder %1").arg(folder),
                       {}};
    const QSize size = fitSize(picture.size(), box);
    const Result<QByteArray> jpeg =
        encodeJpeg(size == picture.size() ? picture : resampleImage(picture, size), quality);
    if (!jpeg.ok())
        return Failure{
            QCoreApplication::translate("mv::NewJpegFile", "Cannot compress the picture: %1")
                .arg(jpeg.error()),
            {}};
    const QDir dir(folder);
    // Names run base.jpg, base-2.jpg, base-3.jpg and so on up to base-9999.jpg; there is no
    // base-1.jpg.
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? baseName + QStringLiteral(".jpg")
                                    : QStringLiteral("%1-%2.jpg").arg(baseName).arg(n);
        QFile file(dir.filePath(name));
        // NewOnly fails when the file exists, whoever made it and whenever.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only an existing file moves on to the next number; any other failure to open ends
            // the search.
            if (file.exists())
                continue;
            return Failure{QCoreApplication::translate("mv::NewJpegFile", "Cannot write %1: %2")
                               .arg(file.fileName(), file.errorString()),
                           {}};
        }
        if (file.write(jpeg.value()) != jpeg->size() || !file.flush()) {
            const QString error =
                QCoreApplication::translate("mv::NewJpegFile", "Cannot write %1: %2")
                    .arg(file.fileName(), file.errorString());
            // A short write or failed flush removes the partial file, so no truncated JPEG is
            // left. The error text is taken first, before remove can change it.
            file.remove();
            return Failure{error, {}};
        }
        return file.fileName();
    }
    return Failure{QCoreApplication::translate("mv::NewJpegFile", "No free name for %1 in %2")
                       .arg(baseName, folder),
                   {}};
}

} // namespace mv
