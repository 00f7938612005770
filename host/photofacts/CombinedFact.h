#pragma once

#include "host/photofacts/PhotoMetadata.h"

#include <QFileInfo>
#include <QString>

namespace mv {

// "< %ComplexBasic% >": the facts most people want under a photo, in one short line, each
// left out when unknown: file name, date taken, camera, exposure time, f-number, ISO and focal
// length, e.g. "lake.jpg, 14 July 2023, 07:42, Northlight Optics NL-24, 1/250 s, F8, ISO 100,
// 24.0 mm".
QString complexBasicFact(const QFileInfo& file, const PhotoMetadata& metadata);

// "< %Location% >": where the photo was taken as a person names it: city, region and country
// (IPTC, else XMP's photoshop fields), only those that are known, e.g. "Sils im Engadin,
// Graubünden, Switzerland" or "Switzerland"; nothing when none is.
QString locationFact(const PhotoMetadata& metadata);

} // namespace mv
