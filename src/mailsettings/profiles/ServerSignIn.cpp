/*
 * Finds the OAuth2 sign-in of the first profile that has one and whose smtpServer equals the
 * trimmed host regardless of case; an empty host matches nothing.
 */
#include "mailsettings/profiles/ServerSignIn.h"

namespace mv {

std::optional<OAuth2Provider> signInOfServer(const QList<MailServerItem>& servers,
                                             const QString& host)
{
    const QString server = host.trimmed();
    if (server.isEmpty())
        return std::nullopt;
    for (const MailServerItem& profile : servers) {
        if (profile.oauth2 && profile.smtpServer.compare(server, Qt::CaseInsensitive) == 0)
            return profile.oauth2;
    }
    return std::nullopt;
}

} // namespace mv
