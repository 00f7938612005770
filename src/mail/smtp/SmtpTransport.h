#pragma once

#include "mail/smtp/SmtpClient.h"

#include <QString>

namespace mv {

// Settings of the transport that are not part of the mail account: time limits and the CA file
// of a private server. Defaults as a user would expect them.
struct TransportOptions
{
    int connectTimeoutMs = 30000;
    int replyTimeoutMs = 60000;
    QString extraCaFile;
    QString ehloDomain; // the name given in EHLO; empty: the machine's name or address
};

// The configured SMTP client of a composer: server, logon and security mode are set anew by
// ConfigureTransport before every send; the client itself lives as long as the transport.
struct SmtpTransport
{
    QString host;
    int port = 25;
    QString userName; // empty: no logon
    QString password;
    // Kept when the settings name no known mode; STARTTLS until a valid mode was configured.
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString mailer = QStringLiteral("Vistrel"); // the X-Mailer header's value
    TransportOptions options;
    SmtpClient client;
};

} // namespace mv
