#pragma once

#include <QPoint>
#include <Qt>

namespace mv {

// How far the pointer must move, in either direction, from where a button went down in the
// photo strip before the photo is dragged out.
inline constexpr int kStripDragDistance = 10;

// Whether a move of the pointer to pos, with a button pressed at press earlier, starts dragging
// a photo out of the strip: exactly one of the left and right buttons held, no keyboard
// modifier, and a move of at least kStripDragDistance pixels in either direction.
bool startsStripDrag(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint press,
                     QPoint pos);

} // namespace mv
