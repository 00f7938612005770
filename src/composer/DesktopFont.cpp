#include "composer/DesktopFont.h"

#include <QFontDatabase>

namespace mv {

QFont DesktopFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace mv
