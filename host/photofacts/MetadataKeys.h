#pragma once

#include <QString>

namespace mv {

// The exiv2 key that holds the fact of an EXIF (3001-3044) or IPTC (4001-4032) tag code, e.g.
// 3016 "< %EXIFFnumber% >" -> "Exif.Photo.FNumber"; empty for every other code.
// Both "< %IPTCAuthor% >" and "< %IPTCByline% >" name the IPTC By-line (2:80), the creator.
QString metadataKeyOfCode(quint16 code);

} // namespace mv
