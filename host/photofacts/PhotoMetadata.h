#pragma once

#include <QHash>
#include <QSize>
#include <QString>

namespace mv {

// What a photo file says about itself, read with exiv2 and kept as plain text.
struct PhotoMetadata
{
    QString mimeType;  // "image/jpeg", ...; empty when the file is no image exiv2 knows
    QSize pixelSize;   // as stored (EXIF orientation not applied); invalid when unknown
    QSize dotsPerInch; // EXIF resolution, else the JFIF density; invalid when neither is given
    // By exiv2 key ("Exif.Photo.FNumber", "Iptc.Application2.City", "Xmp.xmp.Rating"): the
    // value as exiv2 prints it for people ("F8", "1/250 s", "Multi-segment"). A repeated IPTC
    // field (keywords) and an XMP list are joined with ", ". Texts are decoded: IPTC by its
    // declared or detected character set, EXIF as UTF-8 when valid, else Latin-1.
    QHash<QString, QString> values;

    QString value(const QString& key) const { return values.value(key); }
    // The first of the keys that has a value.
    QString firstValue(std::initializer_list<const char*> keys) const;
};

// Reads the metadata of the file at path. Never throws: a file that cannot be read, or is no
// image, gives an empty record (exiv2's own warnings are kept off standard error).
PhotoMetadata readPhotoMetadata(const QString& path);

} // namespace mv
