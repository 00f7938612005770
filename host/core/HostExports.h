#pragma once

// The host functions mailvane-host exports for the plug-in, looked up by name with dlsym() on
// the host's dlopen(NULL) handle (the program is linked with its symbols exported). They work
// on HostSession::current(); without a session they report failure or do nothing. None throws.
// _GetImageInfoByID, which the plug-in never calls, is not offered.

#include <mailvane/plugin_api.h>

#define MV_HOST_EXPORT __attribute__((visibility("default")))

extern "C" {
MV_HOST_EXPORT void _RegisterPlugIn(uintptr_t composerWindow);
MV_HOST_EXPORT uint8_t _GetIDList(MvItemList* list);
MV_HOST_EXPORT uint8_t _GetSelItemsList(MvItemList* list);
MV_HOST_EXPORT void _GetThumbnailByID(int32_t id, int32_t cellSize, MvBitmap* bitmap);
MV_HOST_EXPORT void _GetImagePathByID(int32_t id, char* buffer, int32_t bufferSize);
MV_HOST_EXPORT uint8_t _CopyListToTemp(const MvItemList* items, const char* folder, int32_t width,
                                       int32_t height, int32_t qualityTimes10,
                                       CopyProgressHandler progress, void* progressContext,
                                       MvStringList* outPaths);
MV_HOST_EXPORT uint8_t _CopyListToTemp2(const MvItemList* items, const char* folder, int32_t width,
                                        int32_t height, int32_t qualityTimes10,
                                        CopyProgressHandler progress, void* progressContext,
                                        MvStringList* outPaths, uint32_t flags);
MV_HOST_EXPORT void _ApplyQuickFilter(int32_t id, const uint8_t* blockA, const uint8_t* blockB,
                                      const char* destination);
MV_HOST_EXPORT void _ResizeCompressBitmap(const MvBitmap* bitmap, int32_t width, int32_t height,
                                          int32_t quality, int32_t flags, const char* folder,
                                          const char* baseName, char* resultPath);
MV_HOST_EXPORT void _SetThumbnailReadyHandler(MvThumbnailReadyHandler handler, void* context);
MV_HOST_EXPORT void _GetCustomInfo(int32_t id, const uint16_t* codes, int32_t codeCount,
                                   MvStringList* lines);
MV_HOST_EXPORT void _HookException(void* pluginModule, const char* sender, const MvErrorInfo* error,
                                   const MvStringList* stackTrace);
}
