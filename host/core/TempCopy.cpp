#include "host/core/TempCopy.h"

#include "host/imageservices/ScaledJpegCopy.h"

#include <QDir>
#include <QFileInfo>

namespace mv {
namespace {

QString unusedName(const QDir& folder, const QString& source, const QStringList& taken)
{
    const QString base = QFileInfo(source).completeBaseName();
    QString candidate = folder.filePath(base + QStringLiteral(".jpg"));
    for (int n = 2; QFileInfo::exists(candidate) || taken.contains(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1-%2.jpg").arg(base).arg(n));
    return candidate;
}

} // namespace

TempCopyResult copyPhotosToFolder(const PhotoCatalog& catalog, const QList<int32_t>& itemIds,
                                  const QString& folder, QSize box, int quality,
                                  const std::function<bool(int position)>& progress)
{
    TempCopyResult result;
    const QDir dir(folder);
    for (qsizetype i = 0; i < itemIds.size(); ++i) {
        const PhotoItem* item = catalog.findById(itemIds[i]);
        if (!item) {
            result.paths.append(QString());
            result.errors.append(QStringLiteral("No photo with identifier %1").arg(itemIds[i]));
        } else {
            const QString destination = unusedName(dir, item->path, result.paths);
            result.paths.append(destination);
            const QString error = writeScaledJpeg(item->path, destination, box, quality);
            if (!error.isEmpty())
                result.errors.append(error);
        }
        const bool more = i + 1 < itemIds.size();
        if (!progress(int(i + 1) * 100) && more) {
            result.cancelled = true;
            break;
        }
    }
    return result;
}

} // namespace mv
