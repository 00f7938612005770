/*
 * Fills the host's plug-in description records byte by byte with memcpy at fixed offsets, so
 * packed, possibly unaligned fields are written without alignment assumptions.
 */
#include "plugin/PluginInfo.h"

#include <cstring>

namespace mv {

namespace {

template <size_t N> void writeText(char* destination, const char (&text)[N])
{
    std::memcpy(destination, text, N - 1); // without the terminating zero
}

void writeInt(void* destination, int32_t value)
{
    std::memcpy(destination, &value, sizeof value); // the record is packed
}

} // namespace

void writePluginInfoRecord(PluginInfoRecord* record)
{
    if (!record)
        return;
    auto* bytes = reinterpret_cast<char*>(record);
    // Offsets 0, 4 and 8 take three 32-bit values; the caption text follows at 12.
    writeInt(bytes + 0, 1);
    writeInt(bytes + 4, -1);
    writeInt(bytes + 8, -1);
    writeText(bytes + 12, kPluginCaption);
    writeText(bytes + MV_PLUGIN_INFO_DESCRIPTION_OFFSET, kPluginShortDescription);
}

void writePluginInfo(char* caption, char* description, int32_t* value)
{
    if (value)
        writeInt(value, 1);
    if (caption)
        writeText(caption, kPluginCaption);
    if (description)
        writeText(description, kPluginDescription);
}

} // namespace mv
