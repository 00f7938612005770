/*
 * Implements the fake host module. Every host function is exported with C linkage, appends its
 * name and the lock state to the one static FakeHostControl, and answers from fields the test set
 * there beforehand. Tests reach that struct through fake_host_control after dlopen. Each export
 * sits behind a FAKE_HOST_OMIT_ macro, so that variant builds can leave out one function or the
 * optional group.
 */
#include "tests/plugin/FakeHostControl.h"

#include <cstdio>
#include <cstring>

// Default visibility and C linkage keep the unmangled names findable by dlsym even when the module
// is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FakeHostControl control;

void record(const char* name)
{
    // Calls past FAKE_HOST_MAX_CALLS are dropped silently, so callCount never exceeds the size of
    // the array.
    if (control.callCount >= FAKE_HOST_MAX_CALLS)
        return;
    FakeHostCall& call = control.calls[control.callCount++];
    std::snprintf(call.name, sizeof call.name, "%s", name);
    // -1 marks a call made while the test had set no lockHeld callback.
    call.lockHeld = control.lockHeld ? control.lockHeld() : -1;
}

// Unused when FAKE_HOST_OMIT_OPTIONAL removes its only callers. A null text is stored as an empty
// string, and snprintf cuts longer texts to fit.
[[maybe_unused]] void copyText(char* destination, size_t size, const char* text)
{
    std::snprintf(destination, size, "%s", text ? text : "");
}

} // namespace

FAKE_EXPORT FakeHostControl* fake_host_control(void)
{
    return &control;
}

#ifndef FAKE_HOST_OMIT_RegisterPlugIn
FAKE_EXPORT void _RegisterPlugIn(uintptr_t window)
{
    record("_RegisterPlugIn");
    control.registeredWindow = window;
    if (control.onRegister)
        control.onRegister();
}
#endif

#ifndef FAKE_HOST_OMIT_GetIDList
FAKE_EXPORT uint8_t _GetIDList(MvItemList* list)
{
    record("_GetIDList");
    // Items live in control.items, so the pointers passed to list->add stay valid after the call.
    // With itemCount 3 the records start 100,0 then 101,1 then 102,2, and counts above
    // FAKE_HOST_MAX_ITEMS are capped.
    for (int i = 0; i < control.itemCount && i < FAKE_HOST_MAX_ITEMS; ++i) {
        control.items[i] = HostItemRecord{100 + i, i, 0, 0, 0};
        list->add(list, &control.items[i]);
    }
    return control.idListResult;
}
#endif

#ifndef FAKE_HOST_OMIT_GetSelItemsList
FAKE_EXPORT uint8_t _GetSelItemsList(MvItemList* list)
{
    record("_GetSelItemsList");
    // Hands out the first selectedCount records as _GetIDList last filled them.
    for (int i = 0; i < control.selectedCount && i < control.itemCount; ++i)
        list->add(list, &control.items[i]);
    return control.selItemsResult;
}
#endif

#ifndef FAKE_HOST_OMIT_GetThumbnailByID
FAKE_EXPORT void _GetThumbnailByID(int32_t, int32_t, MvBitmap*)
{
    record("_GetThumbnailByID");
}
#endif

#ifndef FAKE_HOST_OMIT_GetImagePathByID
FAKE_EXPORT void _GetImagePathByID(int32_t, char* buffer, int32_t size)
{
    record("_GetImagePathByID");
    // Always answers an empty path, writing the terminator only when the buffer has room for it.
    if (size > 0)
        buffer[0] = 0;
}
#endif

#ifndef FAKE_HOST_OMIT_CopyListToTemp
FAKE_EXPORT uint8_t _CopyListToTemp(const MvItemList*, const char*, int32_t, int32_t, int32_t,
                                    CopyProgressHandler, void*, MvStringList*)
{
    record("_CopyListToTemp");
    // Reports success without copying anything.
    return 1;
}
#endif

#ifndef FAKE_HOST_OMIT_OPTIONAL
FAKE_EXPORT void _HookException(void* module, const char* sender, const MvErrorInfo* error,
                                const MvStringList* stack)
{
    record("_HookException");
    ++control.hookCalls;
    control.hookModule = module;
    copyText(control.hookSender, sizeof control.hookSender, sender);
    copyText(control.hookClass, sizeof control.hookClass, error->className);
    copyText(control.hookMessage, sizeof control.hookMessage, error->message);
    // Only the first frame is kept; an empty stack stores an empty string.
    control.hookStackEntries = stack->count(stack);
    copyText(control.hookFirstFrame, sizeof control.hookFirstFrame,
             control.hookStackEntries > 0 ? stack->at(stack, 0) : "");
}

FAKE_EXPORT uint8_t _GetImageInfoByID(int32_t, void*)
{
    record("_GetImageInfoByID");
    return 0;
}

FAKE_EXPORT void _ApplyQuickFilter(int32_t, const uint8_t*, const uint8_t*, const char*)
{
    record("_ApplyQuickFilter");
}

FAKE_EXPORT void _GetCustomInfo(int32_t, const uint16_t*, int32_t, MvStringList*)
{
    record("_GetCustomInfo");
}

FAKE_EXPORT void _ResizeCompressBitmap(const MvBitmap*, int32_t, int32_t, int32_t, int32_t,
                                       const char*, const char*, char*)
{
    record("_ResizeCompressBitmap");
}
#endif
