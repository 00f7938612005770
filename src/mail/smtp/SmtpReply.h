#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace mv {

// One reply of an SMTP server (RFC 5321 4.2): a three-digit code and one or more text lines.
struct SmtpReply
{
    int code = 0;
    QList<QByteArray> lines; // the text of each line, after the code and its separator

    bool isPositive() const { return code >= 200 && code < 400; }
};

// Takes one complete reply off the front of `buffer` (bytes as received). Returns nothing while
// the reply is incomplete. Lines may end with CR LF or a bare LF. Throws SmtpError (Protocol)
// for a line that is no reply line, for lines whose codes differ, and for a reply that grows
// beyond any sensible size.
std::optional<SmtpReply> takeSmtpReply(QByteArray& buffer);

} // namespace mv
