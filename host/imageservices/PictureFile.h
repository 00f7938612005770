#pragma once

#include "platform/Result.h"

#include <QFile>
#include <QString>

namespace mv {

// Opens a picture named by a path for reading, the one way the image services and the host open
// photos. Only a regular file is accepted (a link is followed to one), and the opening never
// waits: a named pipe, a device or a socket under a photo's name, or a link to one, is refused at
// once instead of blocking the reader for ever. A failure's text is "Cannot read <path>: <why>".
Status openPictureFile(QFile& file, const QString& path);

// Whether path names a regular file that can be opened for reading, checked by opening it the
// same way.
bool isReadablePictureFile(const QString& path);

} // namespace mv
