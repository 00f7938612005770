#pragma once

#include <QByteArrayView>
#include <QSize>

namespace mv {

// Bytes of a file's start that ReadJfifDensity needs.
inline constexpr qsizetype kJfifHeaderSize = 20;

// The pixel density a JPEG's JFIF header (APP0 right after the start marker) declares, in dots
// per inch (dots per centimetre converted); invalid when the header is absent, damaged or gives
// only an aspect ratio.
QSize readJfifDensity(QByteArrayView head);

} // namespace mv
