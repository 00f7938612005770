#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

// What a photo organiser knows about a photo, as asked for by the message tags of template
// designs: one line of plain text per tag code, in the order of the codes.
//   1001-1006 catalogue data, from what the file carries (CatalogueFacts.h)
//   2001-2008 file data: name, size, times, type, width, height, DPI (FileFacts.h)
//   3001-3044 EXIF and 4001-4032 IPTC: the field as exiv2 prints it for people (MetadataKeys.h)
//   5001      a short combined line (CombinedFact.h)
//   5002      where it was taken: city, region, country, those known (CombinedFact.h)
// A fact the file does not hold, and an unknown code, give an empty line. Lines are plain text
// (the caller escapes them for HTML) and never contain a line break. Never throws: a missing
// or unreadable file still gets its name, and empty lines for the rest.
QStringList readPhotoFacts(const QString& path, const QList<quint16>& codes);

} // namespace mv
