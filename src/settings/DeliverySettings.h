#pragma once

#include "settings/PluginSettings.h"

#include <QString>

namespace mv {

namespace param {
// Beside the other "Delivery" paths of PluginSettings.h: log on over an unencrypted connection
// to a server that is not on this machine. Boolean; off when not stored.
inline constexpr char kAllowPlainTextLogon[] = "Delivery.AllowPlainTextLogon";
} // namespace param

// The settings of the connection to the SMTP server that are not part of the account, as kept in
// the store's "Delivery" branch. A plain record: delivery gets it from its caller and never reads
// the store itself. Field names are those of the stored values.
struct DeliverySettings
{
    // Seconds for the TCP connection to each address of the server.
    int ConnectTimeout = kDefaultConnectTimeoutSeconds;
    // Seconds for each whole reply, for the TLS handshake and for each wait to write.
    int ReplyTimeout = kDefaultReplyTimeoutSeconds;
    QString ExtraCAFile;              // PEM file of further trusted CAs; empty for none
    bool AllowPlainTextLogon = false; // send the password unencrypted to a server elsewhere

    bool operator==(const DeliverySettings&) const = default;
};

// Reads the branch; what is not stored keeps the default above, and so does a time limit of 0 or
// less (no server may keep the user waiting for ever). The store's errors (a value of the wrong
// type) reach the caller.
DeliverySettings readDeliverySettings(SettingsManager& store);

} // namespace mv
