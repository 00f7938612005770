// The three functions the host looks up in Mailvane.so. Nothing may unwind into the host.
#include "hostlink/ExceptionReport.h"
#include "plugin/PluginInfo.h"
#include "plugin/PluginRun.h"

#include <mailvane/plugin_api.h>

#include <exception>

#define MV_EXPORT extern "C" __attribute__((visibility("default")))

MV_EXPORT void get_plugin_info2(PluginInfoRecord* record)
{
    mv::writePluginInfoRecord(record);
}

MV_EXPORT void get_plugin_info(char* caption, char* description, int32_t* value)
{
    mv::writePluginInfo(caption, description, value);
}

MV_EXPORT uint8_t execute_plugin2(void* hostModule, uintptr_t hostWindow)
{
    try {
        mv::runPlugin(hostModule, hostWindow);
    } catch (...) {
        mv::reportException(nullptr, std::current_exception());
    }
    return 1;
}
