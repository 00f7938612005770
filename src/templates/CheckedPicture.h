#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

namespace mv {

// Pictures from outside that the plug-in decodes itself (template previews, the pictures of a
// design, photos placed in the message) are refused before their pixels are allocated when their
// declared size is beyond the limits of platform/PictureLimits.h.
//
// Decodes data as a picture of `format` ("jpeg", "gif", "bmp", ...: the names of Qt's image
// readers; empty: whatever the content is), upright by its EXIF orientation when asked. A null
// image when the content is of another format (whatever the file's name said), its declared
// size is not acceptable, or it cannot be decoded. With a valid box, a larger picture is
// decoded to fit it.
QImage decodeCheckedPicture(const QByteArray& data, const QByteArray& format, QSize box = {},
                            bool upright = false);

// The size of the picture `device` holds, as decodeCheckedPicture() would decode it whole
// (turned upright by its EXIF orientation when asked), read from its header only: an invalid
// size where decodeCheckedPicture() refuses before decoding (another format, a declared size
// not acceptable for the device's size in bytes). The device is left where it was.
QSize checkedPictureSize(QIODevice* device, const QByteArray& format = {}, bool upright = false);

} // namespace mv
