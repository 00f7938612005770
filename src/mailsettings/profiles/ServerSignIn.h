#pragma once

#include "mail/oauth2/OAuth2Provider.h"
#include "mailsettings/profiles/MailServerItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace mv {

// The OAuth2 sign-in of the profile whose server is host (names compared without regard to
// letter case, blanks around host ignored); none when no profile of the list names it or its
// profile has no "oauth2".
std::optional<OAuth2Provider> signInOfServer(const QList<MailServerItem>& servers,
                                             const QString& host);

} // namespace mv
