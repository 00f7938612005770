#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace mv {

// Pictures from outside that the plug-in decodes itself (template previews, the pictures of a
// design, photos placed in the message) are refused before their pixels are allocated when
// their header declares more than 100 megapixels, or far more pixels than their file size can
// hold: the limits of the host's image services (host/imageservices/ImageLimits.h), so that a
// few bytes claiming 60000 x 60000 pixels cost nothing.
bool acceptableDeclaredSize(QSize declared, qint64 fileBytes);

// Decodes data as a picture of `format` ("jpeg", "gif", "bmp", ...: the names of Qt's image
// readers; empty: whatever the content is), upright by its EXIF orientation when asked. A null
// image when the content is of another format (whatever the file's name said), its declared
// size is not acceptable, or it cannot be decoded. With a valid box, a larger picture is
// decoded to fit it.
QImage decodeCheckedPicture(const QByteArray& data, const QByteArray& format, QSize box = {},
                            bool upright = false);

} // namespace mv
