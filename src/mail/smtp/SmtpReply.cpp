/*
 * Parses SMTP replies off the front of the receive buffer. takeSmtpReply walks complete lines and
 * checks each one with isReplyLine. It removes bytes only when the final line of a reply has
 * arrived, so a partial reply stays in the buffer until a later call with more data.
 */
#include "mail/smtp/SmtpReply.h"

#include "mail/smtp/PrintableText.h"
#include "mail/smtp/SmtpError.h"

namespace mv {

namespace {

// Far more than any real reply (an EHLO list is a few hundred bytes); a peer that sends more
// without ending its reply is not an SMTP server.
constexpr qsizetype kMaxReplySize = 64 * 1024;

bool isReplyLine(const QByteArray& line)
{
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
    }
    // A reply line is three digits followed by nothing, a space (the last line) or a hyphen (more
    // lines follow).
    return line.size() == 3 || line[3] == ' ' || line[3] == '-';
}

} // namespace

std::optional<SmtpReply> takeSmtpReply(QByteArray& buffer)
{
    SmtpReply reply;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = buffer.indexOf('\n', start);
        if (end < 0) {
            // The limit is checked against the whole unconsumed buffer, including the complete
            // lines already walked, so a long multi-line reply is counted as a whole.
            if (buffer.size() > kMaxReplySize)
                throw SmtpError(SmtpError::Kind::Protocol, QStringLiteral("reply too long"));
            return std::nullopt;
        }
        QByteArray line = buffer.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        start = end + 1;
        if (!isReplyLine(line))
            throw SmtpError(SmtpError::Kind::Protocol,
                            QStringLiteral("not a reply line: %1")
                                .arg(printableText(QString::fromUtf8(line.left(80)))));
        const int code = line.left(3).toInt();
        // Every line must repeat the first line's code; "250-..." followed by "251 ..." is
        // refused.
        if (reply.code != 0 && code != reply.code)
            throw SmtpError(SmtpError::Kind::Protocol, QStringLiteral("reply codes differ"));
        reply.code = code;
        // mid(4) drops the code and its separator; a bare "250" line gives empty text.
        reply.lines.append(line.mid(4));
        if (line.size() == 3 || line[3] == ' ') {
            // Only the bytes of this reply are removed; a following pipelined reply stays in the
            // buffer for the next call.
            buffer.remove(0, start);
            return reply;
        }
    }
}

} // namespace mv
