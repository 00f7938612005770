#pragma once

#include "settings/MailSettings.h"

namespace mv {

// True when the settings name a server, a port and a logon name: SMTPUserName when UseSpecSMTP
// is set, else UserName. Sending is not attempted with less.
bool mailSettingsComplete(const MailSettings& settings);

} // namespace mv
