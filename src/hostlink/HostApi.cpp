/*
 * Keeps one process-wide table of host function pointers. resolveHostEntryPoints fills it with
 * dlsym lookups on the host's module handle, and hostApi returns that same table to every caller.
 * A name the host does not export leaves its slot null, so callers test an optional pointer before
 * using it. hasRequiredEntryPoints tells whether the six mandatory entry points were found.
 */
#include "hostlink/HostApi.h"

#include <dlfcn.h>

namespace mv {

namespace {

HostApi table;

template <typename Fn> void lookUp(void* module, const char* name, Fn& slot)
{
    // A null module sets each slot to null, which is how resolveHostEntryPoints(nullptr) clears
    // the table.
    slot = module ? reinterpret_cast<Fn>(dlsym(module, name)) : nullptr;
}

} // namespace

HostApi& hostApi()
{
    return table;
}

bool HostApi::hasRequiredEntryPoints() const
{
    return RegisterPlugIn && CopyListToTemp && GetImagePathByID && GetIDList && GetSelItemsList &&
           GetThumbnailByID;
}

void resolveHostEntryPoints(void* hostModule)
{
    HostApi& h = table;
    lookUp(hostModule, "_GetIDList", h.GetIDList);
    lookUp(hostModule, "_RegisterPlugIn", h.RegisterPlugIn);
    lookUp(hostModule, "_GetSelItemsList", h.GetSelItemsList);
    lookUp(hostModule, "_GetThumbnailByID", h.GetThumbnailByID);
    lookUp(hostModule, "_GetImagePathByID", h.GetImagePathByID);
    lookUp(hostModule, "_CopyListToTemp", h.CopyListToTemp);
    lookUp(hostModule, "_CopyListToTemp2", h.CopyListToTemp2);
    lookUp(hostModule, "_GetImageInfoByID", h.GetImageInfoByID);
    lookUp(hostModule, "_ApplyQuickFilter", h.ApplyQuickFilter);
    lookUp(hostModule, "_HookException", h.HookException);
    lookUp(hostModule, "_GetCustomInfo", h.GetCustomInfo);
    lookUp(hostModule, "_ResizeCompressBitmap", h.ResizeCompressBitmap);
    lookUp(hostModule, "_SetThumbnailReadyHandler", h.SetThumbnailReadyHandler);
}

} // namespace mv
