#pragma once

#include <QString>

namespace mv {

// Names of the copies the resize dialog makes in the working folder.

// Whether a photo goes into a message as it is: JPEG and GIF (by the file name's extension,
// any letter case). Other formats are offered a conversion to JPEG first.
bool isSentAsItIs(const QString& path);

// The name of a photo's JPEG conversion: the name up to and including its last "." followed by
// "jpg" ("image.png" gives "image.jpg"); a name without a dot gets ".jpg" appended.
QString jpegFileName(const QString& fileName);

// folder/fileName when no such file exists, else the first free one of "base-2.ext",
// "base-3.ext", ...: a file already placed in the message is never overwritten by another
// photo of the same name.
QString unusedFilePath(const QString& folder, const QString& fileName);

} // namespace mv
