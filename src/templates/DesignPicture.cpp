#include "templates/DesignPicture.h"

#include "platform/cabinet/CabinetEntryPath.h"
#include "platform/cabinet/ConfinedFolder.h"
#include "templates/CheckedPicture.h"

#include <QFileInfo>

namespace mv {

namespace {

// Pictures in designs are decorations and photos: larger files are not what a design holds.
constexpr qint64 kMaxPictureSize = 64 * 1024 * 1024;
// Photos placed as they are may be larger than a design's pictures, but not without bound.
constexpr qint64 kMaxPlacedPictureSize = 256 * 1024 * 1024;

const char* formatFor(const QString& relativePath)
{
    const qsizetype slash = relativePath.lastIndexOf(u'/');
    const qsizetype dot = relativePath.lastIndexOf(u'.');
    if (dot <= slash)
        return nullptr;
    const QString extension = relativePath.mid(dot).toLower();
    if (extension == u".jpg" || extension == u".jpeg" || extension == u".jpe")
        return "jpeg";
    if (extension == u".bmp")
        return "bmp";
    if (extension == u".gif")
        return "gif";
    return nullptr;
}

} // namespace

std::optional<QImage> loadDesignPicture(const QString& workingFolder, const QString& source,
                                        QSize box)
{
    const Result<QString> relativePath = cabinetEntryPath(source);
    if (!relativePath)
        return std::nullopt;
    const char* format = formatFor(*relativePath);
    if (!format)
        return std::nullopt;
    const Result<ConfinedFolder> folder = ConfinedFolder::open(workingFolder);
    if (!folder)
        return std::nullopt;
    const Result<QByteArray> data = folder->readFile(*relativePath, kMaxPictureSize, true);
    if (!data)
        return std::nullopt;
    QImage image = decodeCheckedPicture(*data, format, box);
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> loadPlacedPicture(const QString& path, QSize box)
{
    // The user chose the file, maybe through a link: where it leads is read, through the
    // folder that holds it, as a regular file.
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    if (!file.isAbsolute())
        return std::nullopt;
    const Result<ConfinedFolder> folder = ConfinedFolder::open(file.absolutePath());
    if (!folder)
        return std::nullopt;
    const Result<QByteArray> data = folder->readFile(file.fileName(), kMaxPlacedPictureSize);
    if (!data)
        return std::nullopt;
    QImage image = decodeCheckedPicture(*data, {}, box);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace mv
