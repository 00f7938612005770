#include "host/imageservices/ImageLimits.h"

namespace mv {

QString checkDeclaredSize(QSize declared, qint64 fileBytes, const QString& name)
{
    if (declared.width() <= 0 || declared.height() <= 0)
        return QStringLiteral("%1 declares no picture size").arg(name);
    const QString size =
        QStringLiteral("%1 x %2 pixels").arg(declared.width()).arg(declared.height());
    if (exceedsPixelLimit(declared)) {
        return QStringLiteral("%1 is too large (%2; at most %3 megapixels)")
            .arg(name, size)
            .arg(MaxImagePixels / 1'000'000);
    }
    if (tooLargeForFileSize(declared, fileBytes)) {
        return QStringLiteral("%1 is too large for its file size (%2 in %3 bytes)")
            .arg(name, size)
            .arg(fileBytes);
    }
    return {};
}

} // namespace mv
