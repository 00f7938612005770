#pragma once

#include <QSize>
#include <QString>

namespace mv {

// Writes the photo at source as a JPEG file at destination: upright, scaled down to fit box
// (never up) and compressed at quality 0 to 100. The destination is replaced atomically and is
// left untouched on failure. Returns an empty text on success, else what went wrong.
QString writeScaledJpeg(const QString& source, const QString& destination, QSize box, int quality);

} // namespace mv
