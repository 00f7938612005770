/*
 * Fills a DeliverySettings record from the store's Delivery branch with one readParameter per
 * field, using the record's own default values as the fallbacks for anything not stored.
 */
#include "settings/DeliverySettings.h"

namespace mv {

namespace {

int seconds(SettingsManager& store, const char* path, int fallback)
{
    const int stored = store.readParameter(QLatin1String(path), qint32(fallback)).toInteger();
    // A stored value of 0 or less falls back: with a stored 0 the default ConnectTimeout stays,
    // while a stored 30 is kept as 30.
    return stored > 0 ? stored : fallback;
}

} // namespace

DeliverySettings readDeliverySettings(SettingsManager& store)
{
    DeliverySettings settings;
    settings.ConnectTimeout = seconds(store, param::kConnectTimeout, settings.ConnectTimeout);
    settings.ReplyTimeout = seconds(store, param::kReplyTimeout, settings.ReplyTimeout);
    settings.ExtraCAFile =
        store.readParameter(QLatin1String(param::kExtraCAFile), QString()).toString();
    settings.AllowPlainTextLogon =
        store.readParameter(QLatin1String(param::kAllowPlainTextLogon), false).toBoolean();
    return settings;
}

} // namespace mv
