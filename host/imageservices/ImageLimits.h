#pragma once

#include "platform/PictureLimits.h"

#include <QSize>
#include <QString>

namespace mv {

// The limits of platform/PictureLimits.h with the reason for a refusal.
// Empty when a picture of the declared size may be decoded from a file of fileBytes bytes;
// otherwise why not, naming the picture, e.g. "/photos/a.jpg is too large (60000 x 60000
// pixels; at most 100 megapixels)".
QString checkDeclaredSize(QSize declared, qint64 fileBytes, const QString& name);

} // namespace mv
