#include "host/imageservices/ImageLimits.h"

namespace mv {

QString checkDeclaredSize(QSize declared, qint64 fileBytes, const QString& name)
{
    // The message pipeline refuses pictures with the same words, so a photo reads alike
    // whichever path turned it down.
    return declaredSizeRefusal(declared, fileBytes, name);
}

} // namespace mv
