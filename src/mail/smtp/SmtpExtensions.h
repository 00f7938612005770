#pragma once

#include "mail/smtp/SmtpReply.h"

#include <QStringList>

namespace mv {

// What a server announced in its EHLO reply (RFC 5321 4.1.1.1); empty after HELO.
struct SmtpExtensions
{
    bool startTls = false;      // RFC 3207
    bool pipelining = false;    // RFC 2920
    bool smtpUtf8 = false;      // RFC 6531
    bool size = false;          // RFC 1870
    qint64 sizeLimit = 0;       // 0: no fixed limit announced
    QStringList authMechanisms; // upper case, as "LOGIN", "PLAIN"

    bool offersAuth(const QString& mechanism) const { return authMechanisms.contains(mechanism); }
};

// Reads the keywords of an EHLO reply; the first line is the server's greeting, not a keyword.
// Understands the old "AUTH=LOGIN" form some servers still send.
SmtpExtensions parseEhloReply(const SmtpReply& reply);

} // namespace mv
