/*
 * Answers each file fact either from the file system through QFileInfo or from the metadata
 * already read. Unknown numbers and densities give empty text rather than zero.
 */
#include "host/photofacts/FileFacts.h"

#include "host/photofacts/MetadataText.h"
#include "host/photofacts/PhotoFactCodes.h"

#include <QDateTime>
#include <QLocale>

namespace mv {

namespace {

QString positiveNumber(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

// "image/jpeg" -> "JPEG", "image/x-canon-cr2" -> "CANON-CR2".
QString typeName(const QString& mimeType)
{
    // With no '/', as for an empty MIME type, the section is empty and so is the name.
    QString name = mimeType.section(QLatin1Char('/'), 1);
    if (name.startsWith(QLatin1String("x-")))
        name.remove(0, 2);
    return name.toUpper();
}

QString density(QSize dotsPerInch)
{
    // Both directions must be positive; a default QSize (-1 x -1) or a zero direction gives
    // nothing.
    if (!dotsPerInch.isValid() || dotsPerInch.isEmpty())
        return {};
    if (dotsPerInch.width() == dotsPerInch.height())
        return QString::number(dotsPerInch.width());
    return QStringLiteral("%1 x %2").arg(dotsPerInch.width()).arg(dotsPerInch.height());
}

} // namespace

QString factDateTime(const QDateTime& time)
{
    // Written as the photo's dates are: in the user's language, as a person writes them.
    return time.isValid() ? readableDateTime(
                                time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                          : QString();
}

QString fileFact(quint16 code, const QFileInfo& file, const PhotoMetadata& metadata)
{
    switch (code) {
    case factcode::kFileName:
        return file.fileName();
    case factcode::kFileSize:
        // A missing file would report size 0. In 1024-byte units, 398428 bytes give "389.09 KB".
        return file.exists()
                   ? QLocale().formattedDataSize(file.size(), 2, QLocale::DataSizeTraditionalFormat)
                   : QString();
    case factcode::kFileCreatedTime:
        return factDateTime(file.birthTime());
    case factcode::kFileModifiedTime:
        return factDateTime(file.lastModified());
    case factcode::kFileType:
        return typeName(metadata.mimeType);
    case factcode::kFileWidth:
        return positiveNumber(metadata.pixelSize.width());
    case factcode::kFileHeight:
        return positiveNumber(metadata.pixelSize.height());
    case factcode::kFileDPI:
        return density(metadata.dotsPerInch);
    default:
        return {};
    }
}

} // namespace mv
