#pragma once

#include <QFont>

namespace mv {

// The desktop's default user-interface font at the given character height in pixels. The
// composer's designed layout names classic Windows fonts by size; any desktop's own UI font at
// that size keeps the layout's proportions and looks native.
QFont desktopFont(int pixelSize);

} // namespace mv
