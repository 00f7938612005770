/*
 * Builds the catalog from paths, giving item i the id kFirstItemId + i and the position i, and
 * turns the program's photo arguments into a catalog and a selection. findById maps an id back to
 * an index by subtraction, so a lookup needs no search. indexOfPath compares canonical paths and
 * falls back to absolute paths when the wanted file cannot be resolved.
 */
#include "host/core/PhotoCatalog.h"

#include "host/imageservices/ImageFolder.h"
#include "host/imageservices/ImageFormat.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mv {

PhotoCatalog::PhotoCatalog(const QStringList& paths)
{
    m_items.reserve(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        HostItemRecord record{};
        // E.g. the third path gets id 1003 and position 2.
        record.id = kFirstItemId + int32_t(i);
        record.position = int32_t(i);
        m_items.push_back({record, QFileInfo(paths[i]).absoluteFilePath()});
    }
}

const PhotoItem* PhotoCatalog::findById(int32_t id) const
{
    // 64-bit so a very negative id cannot overflow; ids below 1001 or past the end give null.
    const qint64 index = qint64(id) - kFirstItemId;
    if (index < 0 || index >= size())
        return nullptr;
    return &m_items[size_t(index)];
}

qsizetype PhotoCatalog::indexOfPath(const QString& path) const
{
    const QFileInfo wanted(path);
    const QString canonical = wanted.canonicalFilePath();
    for (qsizetype i = 0; i < size(); ++i) {
        const QFileInfo candidate(item(i).path);
        // canonicalFilePath is empty for a file that does not exist, which is when absolute paths
        // are compared instead.
        if (canonical.isEmpty() ? candidate.absoluteFilePath() == wanted.absoluteFilePath()
                                : candidate.canonicalFilePath() == canonical)
            return i;
    }
    return -1;
}

void PhotoCatalog::setSelection(const QList<qsizetype>& indexes)
{
    m_selection.clear();
    for (qsizetype index : indexes) {
        // Out-of-range indexes (-1 from indexOfPath among them) and repeats are dropped, so each
        // item is selected at most once.
        if (index >= 0 && index < size() && !m_selection.contains(index))
            m_selection.append(index);
    }
}

void PhotoCatalog::selectAll()
{
    m_selection.clear();
    for (qsizetype i = 0; i < size(); ++i)
        m_selection.append(i);
}

namespace {

QString checkPhotoFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("mv::PhotoCatalog", "%1: no such file").arg(path);
    if (info.isDir())
        return QCoreApplication::translate("mv::PhotoCatalog",
                                           "%1: is a folder; give either one folder or photo files")
            .arg(path);
    // A named pipe or a device, or a link to one: opening it could wait for ever.
    if (!info.isFile())
        return QCoreApplication::translate("mv::PhotoCatalog", "%1: not a regular file").arg(path);
    if (detectImageFileFormat(path) == ImageFormat::Unknown)
        return QCoreApplication::translate(
                   "mv::PhotoCatalog", "%1: not an image file (JPEG, PNG, GIF, BMP, TIFF or WebP)")
            .arg(path);
    return {};
}

} // namespace

Partial<PhotoArguments> resolvePhotoArguments(const QStringList& inputs)
{
    PhotoArguments result;
    // Only a lone argument is treated as a folder; a folder among several inputs is refused by
    // checkPhotoFile.
    if (inputs.size() == 1 && QFileInfo(inputs.first()).isDir()) {
        result.catalog = PhotoCatalog(listImageFiles(inputs.first()));
        result.folderGiven = true;
        return {result, {}};
    }
    QStringList usable;
    for (const QString& input : inputs) {
        const QString problem = checkPhotoFile(input);
        if (problem.isEmpty())
            usable.append(input);
        else
            result.skipped.append(problem);
    }
    if (usable.isEmpty()) {
        // No inputs at all is not a failure: the result is an empty catalog with an ok status.
        if (result.skipped.isEmpty())
            return {result, {}};
        return {result, Failure{QCoreApplication::translate(
                                    "mv::PhotoCatalog",
                                    "none of the files given is a photo that can be sent"),
                                {}}};
    }

    QStringList paths = listImageFiles(QFileInfo(usable.first()).absolutePath());
    const PhotoCatalog folder(paths);
    for (const QString& input : usable) {
        // A given photo from another folder is appended unless it is already present by resolved
        // or absolute path.
        if (folder.indexOfPath(input) < 0 && !paths.contains(QFileInfo(input).absoluteFilePath()))
            paths.append(QFileInfo(input).absoluteFilePath());
    }
    result.catalog = PhotoCatalog(paths);
    QList<qsizetype> selected;
    for (const QString& input : usable)
        selected.append(result.catalog.indexOfPath(input));
    result.catalog.setSelection(selected);
    return {result, {}};
}

} // namespace mv
