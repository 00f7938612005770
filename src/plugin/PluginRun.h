#pragma once

#include <cstdint>

namespace mv {

// One run of the plug-in, from the splash window to the closing of the composer.
// hostModule: the handle the host functions are looked up in (null: no host).
// hostWindow: the host window the composer forwards its minimising to (0: none).
void runPlugin(void* hostModule, uintptr_t hostWindow);

} // namespace mv
