// Records the stack of every exception thrown from the plug-in's own code, so that an error
// reported to the host carries the stack of the place that raised it rather than the place that
// caught it. The plug-in is linked with -Wl,--wrap=__cxa_throw: only throws compiled into the
// plug-in come here; the host's throws are untouched.
#include <execinfo.h>

#include <typeinfo>

namespace {

constexpr int kMaxFrames = 64;
thread_local void* lastFrames[kMaxFrames];
thread_local int lastCount = 0;

} // namespace

extern "C" {

[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*))
{
    const int count = backtrace(lastFrames, kMaxFrames);
    // Start at the function that threw: drop this wrapper's frame and any frames a sanitizer's
    // interceptor of backtrace() puts before it.
    void* const thrower = __builtin_return_address(0);
    int first = 0;
    while (first < count && lastFrames[first] != thrower)
        ++first;
    if (first == count)
        first = count > 0 ? 1 : 0;
    for (int i = first; i < count; ++i)
        lastFrames[i - first] = lastFrames[i];
    lastCount = count - first;
    __real___cxa_throw(object, type, destroy);
}

int mailvane_last_throw_frames(void*** frames)
{
    *frames = lastFrames;
    return lastCount;
}

} // extern "C"
