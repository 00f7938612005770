/*
 * Reads each timeout in seconds, falls back to the default when the stored value is zero or
 * negative, and converts it to milliseconds for the client; the CA file path passes through
 * unchanged.
 */
#include "mail/smtp/ReadTransportOptions.h"

#include "settings/PluginSettings.h"

#include <algorithm>
#include <limits>

namespace mv {

namespace {

int seconds(SettingsManager& store, const char* path, int fallback)
{
    const int seconds = store.readParameter(QLatin1String(path), qint32(fallback)).toInteger();
    return seconds > 0 ? seconds : fallback;
}

// Milliseconds for the client; a limit of more than about 24 days would not fit.
int milliseconds(int seconds)
{
    // Caps the seconds at 2147483 so that multiplying by 1000 stays within int: a stored 3000000
    // yields 2147483000 ms.
    constexpr int Largest = std::numeric_limits<int>::max() / 1000;
    return std::min(seconds, Largest) * 1000;
}

} // namespace

TransportOptions readTransportOptions(SettingsManager& store)
{
    TransportOptions options;
    options.connectTimeoutMs =
        milliseconds(seconds(store, param::ConnectTimeout, kDefaultConnectTimeoutSeconds));
    options.replyTimeoutMs =
        milliseconds(seconds(store, param::ReplyTimeout, kDefaultReplyTimeoutSeconds));
    options.extraCaFile =
        store.readParameter(QLatin1String(param::ExtraCAFile), QString()).toString();
    return options;
}

} // namespace mv
