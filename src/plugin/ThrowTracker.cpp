// Records the stack of every exception thrown from the plug-in's own code, so that an error
// reported to the host carries the stack of the place that raised it rather than the place that
// caught it. The plug-in is linked with -Wl,--wrap=__cxa_throw: only throws compiled into the
// plug-in come here; the host's throws are untouched.
#include <execinfo.h>

#include <typeinfo>

namespace {

constexpr int MaxFrames = 64;
thread_local void* lastFrames[MaxFrames];
thread_local int lastCount = 0;

} // namespace

extern "C" {

[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*))
{
    const int count = backtrace(lastFrames, MaxFrames);
    // Drop this wrapper's own frame.
    for (int i = 1; i < count; ++i)
        lastFrames[i - 1] = lastFrames[i];
    lastCount = count > 0 ? count - 1 : 0;
    __real___cxa_throw(object, type, destroy);
}

int mailvane_last_throw_frames(void*** frames)
{
    *frames = lastFrames;
    return lastCount;
}

} // extern "C"
