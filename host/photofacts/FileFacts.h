#pragma once

#include "host/photofacts/PhotoMetadata.h"

#include <QFileInfo>
#include <QString>

namespace mv {

// A file fact (codes 2001-2008): name, size ("389.09 KB"), creation and modification time
// (local, "2023-07-14 07:42:10"; creation is empty where the file system does not record it),
// type ("JPEG"), width and height in pixels, and resolution in dots per inch ("96", or
// "300 x 150" when the two directions differ). Empty for another code or an unknown fact.
QString fileFact(quint16 code, const QFileInfo& file, const PhotoMetadata& metadata);

// A file time as the facts give dates (readableDateTime), local time; empty when invalid.
QString factDateTime(const QDateTime& time);

} // namespace mv
