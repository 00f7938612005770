#include "ImageFolder.h"

#include "ImageFormat.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace mv {

QStringList listImageFiles(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
    QStringList images;
    for (const QFileInfo& entry : entries) {
        if (detectImageFileFormat(entry.absoluteFilePath()) != ImageFormat::Unknown)
            images.append(entry.absoluteFilePath());
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(images.begin(), images.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName());
        return order != 0 ? order < 0 : a < b;
    });
    return images;
}

} // namespace mv
