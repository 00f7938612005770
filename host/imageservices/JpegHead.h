#pragma once

#include "host/imageservices/JpegExif.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

namespace mv {

// What the segments in front of a JPEG's image data tell: the declared size (from the frame
// header), the EXIF orientation and the embedded thumbnail. These sit in the first few
// kilobytes of a camera's photo, so the head can be read without the megabytes that follow.
struct JpegHead
{
    QSize size;            // from the SOF segment; invalid when it was not reached
    JpegExif exif;         // orientation 1 and no thumbnail when there is no readable EXIF block
    bool complete = false; // every segment up to the frame header was read
    // When not complete and the data simply ended, the length of data that the next segment
    // needs (0 when the data is damaged rather than cut short).
    qsizetype needed = 0;
};

// Parses the head of a JPEG held in memory, which may be only the start of the file.
JpegHead parseJpegHead(QByteArrayView data);

// Reads a JPEG file's head from disk, a few kilobytes at a time, never more than maxBytes.
// A read failure's text names the file.
Result<JpegHead> readJpegHead(const QString& path, qsizetype maxBytes = 1024 * 1024);

} // namespace mv
