#pragma once

#include "mail/smtp/SmtpError.h"

#include <QCoreApplication>
#include <QString>

namespace mv {

// The step of DeliverMessage in which a failure happened.
enum class DeliveryStage
{
    Connect,
    Authenticate,
    Send
};

// The texts a user sees for failures outside the SMTP client's own errors. The constants are
// the English source texts (what code compares against in tests); the functions give them in
// the user's language.
namespace DeliveryText {
inline constexpr char kContext[] = "mv::DeliveryText";
inline constexpr char kCouldNotConnectSource[] = QT_TRANSLATE_NOOP(
    "mv::DeliveryText", "Could not connect to SMTP server or SMTP server name is invalid.");
// The server wants the password, but the connection is not encrypted and the server is elsewhere.
inline constexpr char kPlainTextLogonRefusedSource[] = QT_TRANSLATE_NOOP(
    "mv::DeliveryText", "The password would be sent unencrypted, so the logon was not attempted. "
                        "Choose TLS in the mail settings.");
inline const QString kCouldNotConnect = QString::fromLatin1(kCouldNotConnectSource);
inline const QString kPlainTextLogonRefused = QString::fromLatin1(kPlainTextLogonRefusedSource);

inline QString couldNotConnect()
{
    return QCoreApplication::translate(kContext, kCouldNotConnectSource);
}
inline QString plainTextLogonRefused()
{
    return QCoreApplication::translate(kContext, kPlainTextLogonRefusedSource);
}
} // namespace DeliveryText

// The text a user sees for a failure in a stage; the one table of these texts is in the .cpp.
// `server` is the configured server name, for the messages that name it.
QString deliveryErrorMessage(DeliveryStage stage, const SmtpError& error, const QString& server);

} // namespace mv
