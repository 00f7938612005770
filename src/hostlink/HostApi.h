#pragma once

#include <mailvane/plugin_api.h>

namespace mv {

// The host's functions, looked up by name; a function the host does not export stays null.
struct HostApi
{
    MvGetIDListFn GetIDList = nullptr;
    MvRegisterPlugInFn RegisterPlugIn = nullptr;
    MvGetSelItemsListFn GetSelItemsList = nullptr;
    MvGetThumbnailByIDFn GetThumbnailByID = nullptr;
    MvGetImagePathByIDFn GetImagePathByID = nullptr;
    MvCopyListToTempFn CopyListToTemp = nullptr;
    MvCopyListToTemp2Fn CopyListToTemp2 = nullptr;   // optional: CopyListToTemp with flags
    MvGetImageInfoByIDFn GetImageInfoByID = nullptr; // never called
    MvApplyQuickFilterFn ApplyQuickFilter = nullptr;
    MvHookExceptionFn HookException = nullptr;
    MvGetCustomInfoFn GetCustomInfo = nullptr;
    MvResizeCompressBitmapFn ResizeCompressBitmap = nullptr;
    MvSetThumbnailReadyHandlerFn SetThumbnailReadyHandler = nullptr;

    // The six functions without which the plug-in cannot work with the host.
    bool hasRequiredEntryPoints() const;
};

// The module-wide table, filled by ResolveHostEntryPoints for the current run.
HostApi& hostApi();

// Looks the thirteen names up in hostModule (a dlopen handle) and stores them in hostApi().
// A null module clears the table.
void resolveHostEntryPoints(void* hostModule);

} // namespace mv
