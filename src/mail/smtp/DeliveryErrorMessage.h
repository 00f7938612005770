#pragma once

#include "mail/smtp/SmtpError.h"

#include <QString>

namespace mv {

// The step of DeliverMessage in which a failure happened.
enum class DeliveryStage
{
    Connect,
    Authenticate,
    Send
};

// The texts a user sees for failures outside the SMTP client's own errors.
namespace DeliveryText {
inline const QString kCouldNotConnect =
    QStringLiteral("Could not connect to SMTP server or SMTP server name is invalid.");
// The server wants the password, but the connection is not encrypted and the server is elsewhere.
inline const QString kPlainTextLogonRefused =
    QStringLiteral("The password would be sent unencrypted, so the logon was not attempted. "
                   "Choose TLS in the mail settings.");
} // namespace DeliveryText

// The text a user sees for a failure in a stage; the one table of these texts is in the .cpp.
// `server` is the configured server name, for the messages that name it.
QString deliveryErrorMessage(DeliveryStage stage, const SmtpError& error, const QString& server);

} // namespace mv
