#pragma once

#include "host/imageservices/ImageResult.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace mv {

// Loads a photo of any supported format upright (EXIF orientation applied) and, with a valid
// box, scaled down to fit it (never up). Errors name the file, e.g.
// "/photos/a.jpg is not an image file".
ImageResult loadImage(const QString& path, QSize box = {});

// The same for a file already read into memory; name is used in error texts.
ImageResult loadImageData(const QByteArray& data, const QString& name, QSize box = {});

// Reads a whole file; on failure returns false with an error text that names the file.
bool readImageFile(const QString& path, QByteArray& data, QString& error);

} // namespace mv
