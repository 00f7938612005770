#include "photos/core/StripDrag.h"

#include <cstdlib>

namespace mv {

bool startsStripDrag(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint press,
                     QPoint pos)
{
    if (buttons != Qt::LeftButton && buttons != Qt::RightButton)
        return false;
    // The keypad flag only says where a key came from; it is no modifier the user holds.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return std::abs(pos.x() - press.x()) >= kStripDragDistance ||
           std::abs(pos.y() - press.y()) >= kStripDragDistance;
}

} // namespace mv
