#pragma once

#include "mail/smtp/DeliveryObserver.h"
#include "mail/smtp/SmtpTransport.h"
#include "settings/MailSettings.h"

#include <QString>

namespace mv {

// The texts of a connection test that delivery does not have. %1 is the server, %2 the logon
// name, %3 the TLS version.
namespace ConnectionTestText {
inline const QString kLoggedOnEncrypted =
    QStringLiteral("The connection works: %1 accepted the logon of %2 over an encrypted "
                   "connection (%3).");
inline const QString kLoggedOnUnencrypted =
    QStringLiteral("The connection works: %1 accepted the logon of %2. The connection is not "
                   "encrypted.");
inline const QString kNoLogonName = QStringLiteral(
    "The connection to %1 works. No logon was tried, as the settings give no user name.");
inline const QString kNoLogonOffered = QStringLiteral(
    "The connection to %1 works. The server asks for no logon, so the password was not checked.");
// The server offers STARTTLS and keeps its logon behind it, while the settings do without TLS:
// delivery would be refused at MAIL ("TLS requried.").
inline const QString kLogonOnlyAfterTls =
    QStringLiteral("%1 accepts a logon only over an encrypted connection. Choose TLS in the "
                   "mail settings.");
} // namespace ConnectionTestText

// Checks an account without sending anything: connects to the server as the settings say
// (ConfigureTransport: server, port, TLS at connect), starts TLS when STARTTLS is chosen, logs
// on with the settings' logon and says goodbye with QUIT. No MAIL, RCPT or DATA is sent.
//
// A failure carries the text delivery shows for the same failure in the same step
// (DeliveryErrorMessage: "Connection refused.", "Invalid username or password.", ...), with
// control characters replaced. The observer gets the delivery's progress texts
// ("Connecting to SMTP server...", "Authenticate...", "Start disconnecting...") and is asked for
// pending events and the cancel flag while the network is waited on; all calls come from the
// thread that runs the test, which may be any thread (nothing here touches a window). Cancel
// drops the connection at once, and the test fails cancelled. Never throws; the password copies
// made here are wiped.
//
// The value is what the user is told worked ("The connection works: ...").
//
// With accessToken (an OAuth2 account) the logon uses the token it gives instead of the
// password; a token that cannot be had fails the test with its own text ("sign in again").
Result<QString> testConnection(const MailSettings& settings, const TransportOptions& options,
                               DeliveryObserver& observer, AccessTokenSource accessToken = {});

} // namespace mv
