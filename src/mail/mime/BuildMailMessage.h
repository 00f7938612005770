#pragma once

#include "mail/mime/MailMessage.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mv {

// One picture part: which file's bytes, under which name and content identifier. The message
// pipeline (mail/body/MessageBody.h) makes these from the pictures the body shows.
struct MessagePicture
{
    QString file;      // read when the message is written
    QString name;      // the file name the recipient sees
    QString contentId; // without angle brackets; the body refers to it as "cid:" + contentId

    bool operator==(const MessagePicture&) const = default;
};

// Everything a message is made of. Plain values, so that the composer, the command-line sender
// and the tests fill it the same way.
struct MailMessageInput
{
    QString fromName;    // MailSettings::FromName, may be empty
    QString fromAddress; // MailSettings::UserName
    QString to;          // the To field's text as typed: "Ann <ann@x.org>, bob@y.org"
    QString cc;          // the CC field's text, may be empty
    QString subject;
    QString bodyFile;               // the exported HTML body ("message.htm")
    QList<MessagePicture> pictures; // one part each, in this order

    // Fixed for reproducible output; left empty, the current time and random values are used.
    QDateTime date;
    QByteArray boundary; // must not occur in the content; "=_" + letters is safe
    QString messageId;   // without angle brackets
};

// Checks every recipient, reads and encodes the body file and records the pictures. No part is
// made before all recipients have passed. Picture files are opened only to learn their format
// (the Content-Type follows the content: JPEG, GIF or PNG) and size here; their data are read
// when the message is written. A failure's text is "Invalid address" (a To or CC token was
// refused, or the To field is empty), or "Invalid address" + "\r" + the refused token, or the
// message of a body or picture file that cannot be read.
Result<MailMessage> buildMailMessage(const MailMessageInput& input);

// The recipients' check of buildMailMessage alone, for a caller that checks them before it makes
// anything: the text to show ("Invalid address", or "Invalid address" + "\r" + the refused
// token), empty when every recipient passes.
QString checkMailRecipients(const QString& to, const QString& cc);

} // namespace mv
