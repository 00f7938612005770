#include "templates/DesignPicture.h"

#include "platform/cabinet/CabinetEntryPath.h"
#include "platform/cabinet/ConfinedFolder.h"
#include "templates/CheckedPicture.h"

namespace mv {

namespace {

// Pictures in designs are decorations and photos: larger files are not what a design holds.
constexpr qint64 MaxPictureSize = 64 * 1024 * 1024;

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

std::optional<QImage> loadDesignPicture(const QString& workingFolder, const QString& source)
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
    const Result<QByteArray> data = folder->readFile(*relativePath, MaxPictureSize, true);
    if (!data)
        return std::nullopt;
    QImage image = decodeCheckedPicture(*data, format);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace mv
