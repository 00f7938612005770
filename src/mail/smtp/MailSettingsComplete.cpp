/*
 * Picks the logon name by UseSpecSMTP, then requires it, a server name and a nonzero port.
 */
#include "mail/smtp/MailSettingsComplete.h"

namespace mv {

bool mailSettingsComplete(const MailSettings& settings)
{
    const QString& logonName = settings.UseSpecSMTP ? settings.SMTPUserName : settings.UserName;
    return !settings.SMTPServer.isEmpty() && settings.SMTPPort != 0 && !logonName.isEmpty();
}

} // namespace mv
