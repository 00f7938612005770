#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace mv {

// Receives the message text in chunks; returns false to stop.
using SmtpChunkSink = std::function<bool(const char* data, qsizetype size)>;

// What the SMTP client needs of a message. The client does not stuff dots: `write` must deliver
// the text in the form it takes after DATA (RFC 5321 4.5.2 transparency already applied),
// without the closing ".\r\n" line.
struct SmtpMessage
{
    QString sender;         // MAIL FROM
    QStringList recipients; // RCPT TO, in order
    qint64 size = 0;        // the size the SIZE extension compares (RFC 1870: before stuffing)
    qint64 wireSize = 0;    // bytes that `write` delivers
    // Writes the text to the sink. Fails when the sink stopped it (a Failure without a message)
    // or when the text could not be produced (the Failure says why).
    std::function<Status(const SmtpChunkSink& sink)> write;
};

} // namespace mv
