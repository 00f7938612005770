#pragma once

#include <cstdint>

namespace mv {

// Minimises the host's window when the composer is minimised. A window of this process is
// minimised through Qt; a window of another X11 client gets the standard iconify request
// (ICCCM WM_CHANGE_STATE to the root window). On platforms that allow neither, such as offscreen,
// and for window 0, nothing happens.
void MinimizeHostWindow(uintptr_t window);

} // namespace mv
