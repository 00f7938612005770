#pragma once

#include "platform/Result.h"
#include <QImage>
#include <QSize>
#include <QString>

namespace mv {

// Writes picture as a JPEG file named baseName + ".jpg" in folder, or baseName + "-2.jpg",
// "-3.jpg", ... when that name is taken: an existing file is never overwritten, not even one
// that appears while the name is chosen. The picture is scaled down to fit box (never up; an
// invalid box keeps its size) at quality 0 to 100. baseName must be a plain file name. Returns
// the path of the file written.
Result<QString> writeNewJpegFile(const QImage& picture, const QString& folder,
                                 const QString& baseName, QSize box, int quality);

} // namespace mv
