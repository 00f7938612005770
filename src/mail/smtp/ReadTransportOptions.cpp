#include "mail/smtp/ReadTransportOptions.h"

#include "settings/PluginSettings.h"

#include <algorithm>
#include <limits>

namespace mv {

namespace {

int Seconds(TAMSettingsManager& store, const char* path, int fallback)
{
    const int seconds = store.ReadParameter(QLatin1String(path), qint32(fallback)).ToInteger();
    return seconds > 0 ? seconds : fallback;
}

// Milliseconds for the client; a limit of more than about 24 days would not fit.
int Milliseconds(int seconds)
{
    constexpr int Largest = std::numeric_limits<int>::max() / 1000;
    return std::min(seconds, Largest) * 1000;
}

} // namespace

TransportOptions ReadTransportOptions(TAMSettingsManager& store)
{
    TransportOptions options;
    options.connectTimeoutMs =
        Milliseconds(Seconds(store, param::ConnectTimeout, kDefaultConnectTimeoutSeconds));
    options.replyTimeoutMs =
        Milliseconds(Seconds(store, param::ReplyTimeout, kDefaultReplyTimeoutSeconds));
    options.extraCaFile =
        store.ReadParameter(QLatin1String(param::ExtraCAFile), QString()).ToString();
    return options;
}

} // namespace mv
