#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace mv {

// How the message is written.
//   Plain:      the message itself (RFC 5322), as a file or a dry run shows it.
//   DotStuffed: the same bytes with SMTP transparency applied (RFC 5321 4.5.2): every line that
//               begins with "." gets one more "." in front. This is what goes on the wire after
//               DATA's 354 reply, without the closing ".\r\n" line, which the SMTP client sends.
// Dot-stuffing happens here and only here: the SMTP client writes the DotStuffed form as it is
// and must not stuff again. In both forms every line ends with CR LF, the last one included, and
// no lone CR or LF occurs, so the client can follow the text with ".\r\n" directly. The writer
// knows where lines begin (only the quoted-printable HTML text can start a line with "."), so
// the multi-megabyte picture parts are never scanned.
enum class MessageWriteMode
{
    Plain,
    DotStuffed
};

// Receives the message in chunks, in order. Return false to stop writing (cancel, socket
// error); the writer then returns false with an empty error text. A chunk is valid only
// during the call.
using MessageChunkSink = std::function<bool(const char* data, qsizetype size)>;

// The HTML part: the body file's bytes, already quoted-printable encoded.
struct HtmlBodyPart
{
    QString sourceFile;
    QByteArray headerLines; // Content-Type and Content-Transfer-Encoding, each ending CR LF
    QByteArray encodedText; // quoted-printable, CR LF line ends, ends with CR LF
};

// One inline picture; its data stay in the file until the message is written.
struct ImagePart
{
    QString path;        // file read at writing time
    QString fileName;    // the name shown to the recipient
    QString contentId;   // without angle brackets; the body refers to it as "cid:" + contentId
    QByteArray mimeType; // "image/jpeg", "image/gif" or "image/png", from the file's content
    qint64 fileSize = 0; // bytes, taken when the message was built
    QByteArray headerLines;
};

// A message ready to send, produced by BuildMailMessage. It holds the header, the encoded HTML
// text and, for every picture, only its file name and size: the picture data are read from the
// files while the message is written, so memory does not grow with the pictures.
//
// Error contract: size() never fails. writeTo() fails when the sink stopped (a Failure without a
// message: the sink's owner knows why) or when a picture file cannot be read or no longer has the
// size it had when the message was built (the message names the file); the bytes written so far are
// then not a complete message and must not be sent as one.
class MailMessage
{
  public:
    // Exact byte count of writeTo() in the given mode, computed without writing anything.
    // Plain is the size that the SMTP SIZE extension (RFC 1870) compares with the server's
    // limit; DotStuffed is what crosses the connection after DATA (the closing ".\r\n" not
    // included).
    qint64 size(MessageWriteMode mode = MessageWriteMode::Plain) const;

    // Streams the message to the sink in chunks of at most about 128 KiB.
    Status writeTo(const MessageChunkSink& sink, MessageWriteMode mode) const;
    // The same into an open, writable device; a failed device write stops with its error text.
    Status writeTo(QIODevice& device, MessageWriteMode mode) const;
    // The whole message in memory, for tests and small messages; empty when writing fails.
    QByteArray toByteArray(MessageWriteMode mode = MessageWriteMode::Plain) const;

    // The SMTP envelope: MAIL FROM takes envelopeSender(), RCPT TO each of
    // envelopeRecipients() (the To addresses, then the Cc addresses, as bare addresses).
    QString envelopeSender() const { return m_envelopeSender; }
    QStringList envelopeRecipients() const { return m_envelopeRecipients; }

    // The X-Mailer header's value, the SMTP client's mailer name ("Vistrel" unless changed).
    QString mailer() const { return m_mailer; }
    void setMailer(const QString& name);

    QString messageId() const { return m_messageId; } // without angle brackets
    const mv::HtmlBodyPart& htmlBodyPart() const { return m_html; }
    const QList<mv::ImagePart>& imageParts() const { return m_images; }
    bool isMultipart() const { return !m_images.isEmpty(); }

  private:
    friend class MailMessageBuilder;

    QByteArray headerBlock() const;
    QByteArray partSeparator() const;
    QByteArray closingBoundary() const;

    QByteArray m_headers; // the top-level header lines before X-Mailer, each ending CR LF
    QString m_mailer = QStringLiteral("Vistrel");
    QString m_envelopeSender;
    QStringList m_envelopeRecipients;
    QString m_messageId;
    QByteArray m_boundary;
    mv::HtmlBodyPart m_html;
    QList<mv::ImagePart> m_images;
    int m_dotLines = 0; // lines of the encoded HTML text that begin with "."
};

} // namespace mv
