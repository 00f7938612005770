#pragma once

#include <mailvane/plugin_api.h>

namespace mv {

inline constexpr char kPluginCaption[] = "Send photos by email in HTML format";
inline constexpr char kPluginShortDescription[] = "Sending photos in HTML format";
inline constexpr char kPluginDescription[] =
    "The plug-in helps you to send photos by email in HTML format";

// Fill the host's zero-filled memory; texts are written without terminating zeros and nothing
// else is touched.
void writePluginInfoRecord(PluginInfoRecord* record);
void writePluginInfo(char* caption, char* description, int32_t* value);

} // namespace mv
