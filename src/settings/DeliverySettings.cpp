#include "settings/DeliverySettings.h"

namespace mv {

namespace {

int seconds(SettingsManager& store, const char* path, int fallback)
{
    const int stored = store.readParameter(QLatin1String(path), qint32(fallback)).toInteger();
    return stored > 0 ? stored : fallback;
}

} // namespace

DeliverySettings readDeliverySettings(SettingsManager& store)
{
    DeliverySettings settings;
    settings.ConnectTimeout = seconds(store, param::ConnectTimeout, settings.ConnectTimeout);
    settings.ReplyTimeout = seconds(store, param::ReplyTimeout, settings.ReplyTimeout);
    settings.ExtraCAFile =
        store.readParameter(QLatin1String(param::ExtraCAFile), QString()).toString();
    settings.AllowPlainTextLogon =
        store.readParameter(QLatin1String(param::AllowPlainTextLogon), false).toBoolean();
    return settings;
}

} // namespace mv
