#pragma once

#include "mail/smtp/SmtpClient.h"
#include "platform/Result.h"
#include "platform/WipeSecret.h"

#include <QString>

#include <functional>

namespace mv {

// The access tokens of an account that signs in with OAuth2 (OAuth2Session::accessToken): a
// token, or the failure the user is shown ("sign in again"). Called in the thread of the delivery.
using AccessTokenSource = std::function<Result<QString>()>;

// Settings of the transport that are not part of the mail account: time limits, the CA file of a
// private server, whether a password may go unencrypted. The caller fills them, usually from the
// store's "Delivery" settings (transportOptionsFrom); the defaults are those of an empty store.
struct TransportOptions
{
    int connectTimeoutMs = 30000;
    int replyTimeoutMs = 60000;
    QString extraCaFile;
    QString ehloDomain; // the name given in EHLO; empty: the machine's name or address
    bool allowPlainTextLogon = false;
    bool trustLoopback = true; // see SmtpClientOptions
};

// The configured SMTP client of a composer: server, logon and security mode are set anew by
// ConfigureTransport before every send; the client itself lives as long as the transport. The
// password is a copy of its own, wiped after every delivery and when the transport goes.
struct SmtpTransport
{
    SmtpTransport() = default;
    SmtpTransport(const SmtpTransport&) = delete;
    SmtpTransport& operator=(const SmtpTransport&) = delete;
    ~SmtpTransport() { wipeSecret(password); }

    QString host;
    int port = 25;
    QString userName; // empty: no logon
    QString password;
    // Set for an OAuth2 account: the logon uses the token it gives, not the password.
    AccessTokenSource accessToken;
    // Kept when the settings name no known mode; STARTTLS until a valid mode was configured.
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString mailer = QStringLiteral("Vistrel"); // the X-Mailer header's value
    TransportOptions options;
    SmtpClient client;
    // The SIZE limit (RFC 1870) of the server's last EHLO before a message: the limit in bytes,
    // 0 when it announced SIZE without one, -1 when it announced no SIZE (or was not reached).
    // Learned at every delivery, so that the composer can show it and fit to it.
    qint64 serverSizeLimit = -1;
};

} // namespace mv
