#pragma once

#include "mailsettings/profiles/MailServerItem.h"

#include <QList>
#include <QString>

namespace mv {

// Which profile fits the address the user types, by the address's domain, so that the dialog can
// point to its tile. Nothing is chosen for the user.

// A domain as domains are compared: trimmed, without a leading "@" or a trailing ".", in ASCII
// form (internationalised names as "xn--" labels) and lower case. Empty when the text is not a
// domain name (a blank inside, an address literal, an empty label).
QString normalizedMailDomain(const QString& domain);

// The domain of an address as typed: what follows its last "@", normalised; empty when there is
// no "@" or nothing usable after it.
QString addressDomain(const QString& address);

// The domain a profile without its own list of domains is taken to serve: the server's host
// name without its first label, when at least two labels are left ("smtp.gmail.com" gives
// "gmail.com", "mail.gmx.net" gives "gmx.net"). Empty for shorter names and IP addresses.
QString serverHostDomain(const QString& smtpServer);

// The index in servers of the first profile (never the custom server) that serves the address's
// domain, or -1 when none does or the address has no domain yet.
int suggestedServer(const QList<MailServerItem>& servers, const QString& address);

} // namespace mv
