#pragma once

#include "host/core/PhotoCatalog.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace mv {

struct TempCopyResult
{
    QStringList paths;  // one per item handled, in item order, also for an item that failed
    QStringList errors; // what went wrong, one line per failed item
    bool cancelled = false;

    bool ok() const { return errors.isEmpty() && !cancelled; }
};

// The work behind _CopyListToTemp: each item's photo scaled to fit box and recompressed as
// JPEG at quality 0 to 100 into folder, under a new name (the photo's name with ".jpg"; "-2",
// "-3", ... when taken) so that no earlier copy is overwritten. After each item, progress is
// called with items done x 100; it returns false to stop. A failed item still gets its path
// (of a file that does not exist) so that paths stay aligned with items.
TempCopyResult copyPhotosToFolder(const PhotoCatalog& catalog, const QList<int32_t>& itemIds,
                                  const QString& folder, QSize box, int quality,
                                  const std::function<bool(int position)>& progress);

} // namespace mv
