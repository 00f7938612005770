/*
 * Returns the desktop's general user-interface font set to a given pixel height.
 */
#include "composer/DesktopFont.h"

#include <QFontDatabase>

namespace mv {

QFont desktopFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace mv
