#pragma once

#include <QByteArrayView>
#include <QString>

namespace mv {

// Whether a photo file says where it was taken: its EXIF has a GPS directory with a latitude or
// a longitude, or its XMP names exif:GPSLatitude or exif:GPSLongitude. Reads JPEG and TIFF;
// anything else, or a file that cannot be read, shows no position. Only the file's head is read
// (a JPEG's metadata comes before its pixels), so asking for many photos stays quick.
bool photoShowsLocation(const QString& path);
bool photoDataShowsLocation(QByteArrayView head);

} // namespace mv
