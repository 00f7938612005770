#pragma once

#include "mail/smtp/DeliveryObserver.h"
#include "mail/smtp/SmtpTransport.h"
#include "settings/MailSettings.h"

#include <QCoreApplication>
#include <QString>

namespace mv {

// The texts of a connection test that delivery does not have. %1 is the server, %2 the logon
// name, %3 the TLS version. The constants are the English source texts (what tests compare
// against); text() gives one in the user's language.
namespace ConnectionTestText {
inline constexpr char kContext[] = "mv::ConnectionTestText";
inline constexpr char kLoggedOnEncryptedSource[] = QT_TRANSLATE_NOOP(
    "mv::ConnectionTestText", "The connection works: %1 accepted the logon of %2 over an "
                              "encrypted connection (%3).");
inline constexpr char kLoggedOnUnencryptedSource[] = QT_TRANSLATE_NOOP(
    "mv::ConnectionTestText", "The connection works: %1 accepted the logon of %2. The "
                              "connection is not encrypted.");
inline constexpr char kNoLogonNameSource[] = QT_TRANSLATE_NOOP(
    "mv::ConnectionTestText",
    "The connection to %1 works. No logon was tried, as the settings give no user name.");
inline constexpr char kNoLogonOfferedSource[] = QT_TRANSLATE_NOOP(
    "mv::ConnectionTestText",
    "The connection to %1 works. The server asks for no logon, so the password was not checked.");
// The server offers STARTTLS and keeps its logon behind it, while the settings do without TLS:
// delivery would be refused at MAIL ("TLS requried.").
inline constexpr char kLogonOnlyAfterTlsSource[] =
    QT_TRANSLATE_NOOP("mv::ConnectionTestText",
                      "%1 accepts a logon only over an encrypted connection. Choose TLS in the "
                      "mail settings.");
inline const QString kLoggedOnEncrypted = QString::fromLatin1(kLoggedOnEncryptedSource);
inline const QString kLoggedOnUnencrypted = QString::fromLatin1(kLoggedOnUnencryptedSource);
inline const QString kNoLogonName = QString::fromLatin1(kNoLogonNameSource);
inline const QString kNoLogonOffered = QString::fromLatin1(kNoLogonOfferedSource);
inline const QString kLogonOnlyAfterTls = QString::fromLatin1(kLogonOnlyAfterTlsSource);

inline QString text(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}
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
