#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace mv {

// What the host needs from a JPEG's EXIF block: its orientation and the embedded thumbnail.
struct JpegExif
{
    int orientation = 1;  // 1 to 8; 1 when absent or unreadable
    QByteArray thumbnail; // the embedded JPEG thumbnail, empty when there is none
};

// Reads the EXIF block (APP1 "Exif") of a JPEG file held in memory. Damaged or hostile data is
// never trusted: every offset is checked, and whatever cannot be read is simply left out.
JpegExif readJpegExif(QByteArrayView jpeg);
// The same for the TIFF body of an APP1 "Exif" segment (what follows "Exif\0\0").
JpegExif readExifBody(QByteArrayView body);

} // namespace mv
