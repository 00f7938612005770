/*
 * Plans one JPEG copy job per catalog item, runs all the jobs through writeJpegCopies, then turns
 * the per-job statuses back into per-item paths and one combined status. jobOfItem maps each item
 * position to its job index, or to -1 when the catalog has no such item, so results can be read in
 * item order even though unknown items have no job. All destination names are chosen before any
 * copy runs, so names already picked for earlier items count as taken for later ones.
 */
#include "host/core/TempCopy.h"

#include "host/imageservices/ParallelJpegCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>
#include <vector>

namespace mv {
namespace {

// Tries base.jpg, then base-2.jpg, base-3.jpg and so on, until a name neither exists on disk nor
// is in taken. For example, "a.png" and "a.tif" in one list give "a.jpg" and "a-2.jpg".
QString unusedName(const QDir& folder, const QString& source, const QStringList& taken)
{
    const QString base = QFileInfo(source).completeBaseName();
    QString candidate = folder.filePath(base + QStringLiteral(".jpg"));
    for (int n = 2; QFileInfo::exists(candidate) || taken.contains(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1-%2.jpg").arg(base).arg(n));
    return candidate;
}

} // namespace

Partial<QStringList> copyPhotosToFolder(const PhotoCatalog& catalog, const QList<int32_t>& itemIds,
                                        const QString& folder, QSize box, int quality,
                                        const std::function<bool(int position)>& progress,
                                        bool keepLocation)
{
    const QDir dir(folder);
    QStringList destinations;
    QList<JpegCopyJob> jobs;
    QList<qsizetype> jobOfItem;
    for (int32_t id : itemIds) {
        const PhotoItem* item = catalog.findById(id);
        if (!item) {
            // The empty placeholder keeps destinations and jobOfItem aligned with itemIds.
            destinations.append(QString());
            jobOfItem.append(-1);
            continue;
        }
        destinations.append(unusedName(dir, item->path, destinations));
        jobOfItem.append(jobs.size());
        jobs.append({item->path, destinations.last()});
    }

    const QList<Status> copies = writeJpegCopies(jobs, box, quality, progress, 0, keepLocation);

    Partial<QStringList> result;
    std::vector<Failure> failures;
    bool stopped = false;
    for (qsizetype i = 0; i < itemIds.size(); ++i) {
        const qsizetype job = jobOfItem[i];
        // Only a run of handled items from the first one is reported: the plug-in pairs the
        // paths with its items by position.
        if (job >= 0 && copies[job].cancelled())
            stopped = true;
        // From the first cancelled item on, every item is left out of the result, and any copy
        // already written for it is deleted.
        if (stopped) {
            if (job >= 0 && copies[job].ok())
                QFile::remove(destinations[i]);
            continue;
        }
        result.value.append(destinations[i]);
        if (job < 0)
            failures.push_back(
                {QCoreApplication::translate("mv::TempCopy", "No photo with identifier %1")
                     .arg(itemIds[i]),
                 {}});
        else if (!copies[job].ok())
            failures.push_back(copies[job].failure());
    }
    // A stop adds one cancelled failure after all the item failures.
    if (stopped || anyCancelled(copies))
        failures.push_back(Failure::cancelled());
    if (!failures.empty()) {
        // The first failure becomes the status and the rest are appended to its then list in
        // order. For example, failures A, B and cancelled give status A with B and cancelled after
        // it.
        Failure first = std::move(failures.front());
        first.then.insert(first.then.end(), std::make_move_iterator(failures.begin() + 1),
                          std::make_move_iterator(failures.end()));
        result.status = std::move(first);
    }
    return result;
}

} // namespace mv
