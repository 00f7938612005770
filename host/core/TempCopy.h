#pragma once

#include "host/core/PhotoCatalog.h"
#include "platform/Result.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace mv {

// The work behind _CopyListToTemp: each item's photo scaled to fit box and recompressed as
// JPEG at quality 0 to 100 into folder, under a new name (the photo's name with ".jpg"; "-2",
// "-3", ... when taken) so that no earlier copy is overwritten. The copies keep the photos'
// EXIF, IPTC and XMP data, but their GPS position only with keepLocation. Several photos are done
// at once on all cores; progress is called on the calling thread, at least every 50 ms, with a
// position from 0 to items x 100 that never goes down, and returns false to stop. The value holds
// one path per item handled, in item order; a failed item still gets its path (of a file that
// does not exist) so that paths stay aligned with items, and the status fails with one failure
// per failed item, in item order. After a stop, the paths hold the leading items that were
// handled, the copies of any later ones are removed, and the status is cancelled.
Partial<QStringList> copyPhotosToFolder(const PhotoCatalog& catalog, const QList<int32_t>& itemIds,
                                        const QString& folder, QSize box, int quality,
                                        const std::function<bool(int position)>& progress,
                                        bool keepLocation = false);

} // namespace mv
