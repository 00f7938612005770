#pragma once

class QWidget;

namespace mv {

// Keeps a window inside the free area of its screen, which on a small or scaled screen (1366 x
// 768 at twice the density leaves 683 x 384) can be less than a dialog needs. When the window
// opens, or grows while shown (an area unfolded), larger than that area, it is made smaller
// down to its minimum size; what still does not fit scrolls: the window's layout moves into a
// scroll area (object name "ScreenFitArea"), its controls keep their names and their sizes.
// A window that reaches out of the area is moved back into it. Call once, before the window is
// first shown; the watch lives as long as the window.
void keepOnScreen(QWidget* window);

} // namespace mv
