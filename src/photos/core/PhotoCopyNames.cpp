/*
 * Decides by extension whether a photo goes as it is, names its JPEG conversion, and finds a path
 * in the working folder that no file or link already holds, numbering the name when needed.
 */
#include "photos/core/PhotoCopyNames.h"

#include <QFileInfo>

namespace mv {

bool isSentAsItIs(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return suffix == QLatin1String("JPG") || suffix == QLatin1String("JPE") ||
           suffix == QLatin1String("JPEG") || suffix == QLatin1String("GIF");
}

QString jpegFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName + QStringLiteral(".jpg");
    return fileName.left(dot + 1) + QStringLiteral("jpg");
}

QString unusedFilePath(const QString& folder, const QString& fileName)
{
    const QString first = folder + QLatin1Char('/') + fileName;
    // A dangling link makes exists() false, so the link test keeps a name held only by a broken
    // link from being used.
    if (!QFileInfo::exists(first) && !QFileInfo(first).isSymLink())
        return first;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not an extension.
    const bool hasSuffix = dot > 0;
    // "photo.png" gives "photo-2.png"; ".profile" keeps the whole name as base and gives
    // ".profile-2".
    const QString base = hasSuffix ? fileName.left(dot) : fileName;
    const QString suffix = hasSuffix ? fileName.mid(dot) : QString();
    // No upper bound: the loop ends only at the first free name.
    for (int n = 2;; ++n) {
        const QString candidate =
            folder + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(n) + suffix;
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

} // namespace mv
