#pragma once

#include "host/photofacts/PhotoMetadata.h"

#include <QString>

namespace mv {

// A catalogue fact (codes 1001-1006). There is no catalogue behind a plain photo file, so these
// come from what the file itself carries:
//   description  IPTC caption, else XMP dc:description, else the EXIF image description
//   date         when the photo was taken: EXIF DateTimeOriginal, else DateTimeDigitized, else
//                the IPTC creation date and time ("2023-07-14 07:42:10")
//   rating       XMP xmp:Rating, else the EXIF rating
//   author       IPTC By-line, else EXIF Artist, else XMP dc:creator
//   categories   the keywords: IPTC, else XMP dc:subject ("lake, mountains")
//   imported     always empty: nothing was imported
QString catalogueFact(quint16 code, const PhotoMetadata& metadata);

// When the photo was taken, as described above; empty when the file does not say.
QString dateTaken(const PhotoMetadata& metadata);

} // namespace mv
