#pragma once

#include "mail/smtp/SmtpTransport.h"

namespace mv {

class SettingsManager;

// The transport options kept in the settings store's "Delivery" branch: ConnectTimeout and
// ReplyTimeout in seconds (30 and 60 when not stored or not positive) and ExtraCAFile (none
// when empty). The store's errors (a value of the wrong type) reach the caller.
TransportOptions readTransportOptions(SettingsManager& store);

} // namespace mv
