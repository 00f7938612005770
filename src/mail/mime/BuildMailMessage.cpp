/*
 * Turns a MailMessageInput into a MailMessage. MailMessageBuilder first checks the To tokens, then
 * the Cc tokens. It then reads and encodes the body file and opens each picture to learn its type
 * and size. Only after all of that does it fill the envelope, boundary, message identifier and top
 * headers. The first step that fails stores the user's text in m_error, and no later step runs.
 */
#include "mail/mime/BuildMailMessage.h"

#include "mail/mime/AddressField.h"
#include "mail/mime/HeaderFolding.h"
#include "mail/mime/HeaderText.h"
#include "mail/mime/IsPlausibleAddress.h"
#include "mail/mime/MailDate.h"
#include "mail/mime/QuotedPrintable.h"
#include "mail/mime/Rfc2231.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

namespace mv {

namespace {

const QByteArray kParameterIndent = "        ";

QString invalidAddress()
{
    //: The title of the error shown when a To or Cc address cannot be used.
    return QCoreApplication::translate("mv::BuildMailMessage", "Invalid address");
}

QString cannotOpen(const QString& path)
{
    return QCoreApplication::translate("mv::BuildMailMessage", "Cannot open file \"%1\".")
        .arg(path);
}

// Random bytes from the system generator, returned as hex with two characters per byte: 12 bytes
// give the 24 characters after "=_" in a generated boundary.
QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return raw.toHex();
}

// cleanHeaderText blanks every control character except the tab, so any difference means one was
// present; the tab survives cleaning and is tested on its own.
bool hasControlCharacter(const QString& text)
{
    return cleanHeaderText(text) != text || text.contains(QLatin1Char('\t'));
}

// The file's lines joined again with CR LF after each: CR, LF and CR LF all end a line.
QByteArray normalizedLines(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + data.size() / 32 + 2);
    qsizetype start = 0;
    // Example: "a\rb\r\nc" gives "a\r\nb\r\nc\r\n", and empty input gives empty output.
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        out += QByteArrayView(data).sliced(start, i - start);
        out += "\r\n";
        // CR LF is a single line end: skipping its LF keeps it from ending a second, empty line.
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still gets CR LF, so any non-empty result ends with CR LF, as
    // HtmlBodyPart's text must.
    if (start < data.size()) {
        out += QByteArrayView(data).sliced(start);
        out += "\r\n";
    }
    return out;
}

// Finds the first line by its start and every later one by the LF before it: "a\r\n.b\r\n.c\r\n"
// gives 2. That count equals the bytes dotStuffed adds, which size() needs without stuffing.
int countDotLines(const QByteArray& text)
{
    int count = text.startsWith('.') ? 1 : 0;
    for (qsizetype i = text.indexOf("\n."); i >= 0; i = text.indexOf("\n.", i + 1))
        ++count;
    return count;
}

// With no signature match the name decides: ".gif" in any case gives image/gif, and every other
// name gives image/jpeg.
QByteArray mimeTypeOf(const QByteArray& head, const QString& name)
{
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "image/gif";
    if (head.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return "image/png";
    return name.toUpper().endsWith(u".GIF") ? "image/gif" : "image/jpeg";
}

QByteArray quotedParameter(const QByteArray& name, const QString& value)
{
    const QByteArray text =
        isPlainHeaderText(value) ? quotedString(value) : '"' + encodeWords(value) + '"';
    return kParameterIndent + name + '=' + text;
}

// Content-Type and Content-Disposition are folded separately, so their parameters continue on
// indented lines; every field ends with CR LF.
QByteArray imageHeaderLines(const ImagePart& part)
{
    const QString shown = cleanHeaderText(part.fileName);
    QByteArray disposition =
        "Content-Disposition: inline;\r\n" + quotedParameter("filename", shown);
    if (!isPlainHeaderText(shown))
        disposition += ";\r\n" + encodeRfc2231Parameter("filename", shown, kParameterIndent);
    return foldHeaderField("Content-Type: " + part.mimeType + ";\r\n" +
                           quotedParameter("name", shown)) +
           "\r\n" + "Content-Transfer-Encoding: base64\r\n" + foldHeaderField(disposition) +
           "\r\n" + "Content-ID: <" + part.contentId.toLatin1() + ">\r\n";
}

QByteArray messageIdDomain(const QString& address)
{
    const QString domain = address.mid(address.lastIndexOf(QLatin1Char('@')) + 1);
    const bool usable = address.contains(QLatin1Char('@')) && !domain.isEmpty() &&
                        !domain.startsWith(QLatin1Char('.')) &&
                        std::all_of(domain.begin(), domain.end(), [](QChar c) {
                            return (c.isLetterOrNumber() && c.unicode() < 128) ||
                                   c == QLatin1Char('.') || c == QLatin1Char('-');
                        });
    return usable ? domain.toLatin1() : QByteArray("localhost");
}

} // namespace

// Each builder serves one build, since takeRecipients appends to m_to and m_cc. m_input is a
// reference, so the input must outlive the builder.
class MailMessageBuilder
{
  public:
    explicit MailMessageBuilder(const MailMessageInput& input) : m_input(input) {}

    Result<MailMessage> build()
    {
        // To is required and Cc is optional. The && chain stops at the first failure, so no file
        // is opened before every recipient has passed.
        if (!(takeRecipients(m_input.to, true, m_to) && takeRecipients(m_input.cc, false, m_cc) &&
              loadBody() && addPictures()))
            return Failure{m_error, {}};
        finish();
        return std::move(m_message);
    }

    QString checkRecipients()
    {
        if (takeRecipients(m_input.to, true, m_to))
            takeRecipients(m_input.cc, false, m_cc);
        return m_error;
    }

  private:
    bool fail(const QString& text)
    {
        m_error = text;
        return false;
    }

    // The first refused token gives "Invalid address", CR and the token. An empty required field
    // gives the bare text, while an empty optional one passes.
    bool takeRecipients(const QString& field, bool required, QList<MailAddress>& out)
    {
        const QStringList tokens = tokenizeAddressField(field);
        if (required && tokens.isEmpty())
            return fail(invalidAddress());
        for (const QString& token : tokens) {
            const MailAddress entry = parseMailAddress(token);
            // A line break inside a quoted span reaches the token; in the address it would
            // end the SMTP command that carries it.
            if (!isPlausibleAddress(token) || hasControlCharacter(entry.address))
                return fail(invalidAddress() + QLatin1Char('\r') + token);
            out.append(entry);
        }
        return true;
    }

    // The dot lines are counted in the encoded text, because that text is what gets written and
    // stuffed.
    bool loadBody()
    {
        QFile file(m_input.bodyFile);
        if (!file.open(QIODevice::ReadOnly))
            return fail(cannotOpen(m_input.bodyFile));
        HtmlBodyPart& html = m_message.m_html;
        html.sourceFile = m_input.bodyFile;
        html.headerLines = "Content-Type: text/html; charset=utf-8\r\n"
                           "Content-Transfer-Encoding: quoted-printable\r\n";
        html.encodedText = encodeQuotedPrintable(normalizedLines(file.readAll()));
        m_message.m_dotLines = countDotLines(html.encodedText);
        return true;
    }

    bool addPictures()
    {
        for (const MessagePicture& picture : m_input.pictures) {
            if (!addPicture(picture))
                return false;
        }
        return true;
    }

    bool addPicture(const MessagePicture& picture)
    {
        QFile file(picture.file);
        if (!file.open(QIODevice::ReadOnly))
            return fail(cannotOpen(picture.file));
        ImagePart part;
        part.path = picture.file;
        part.fileName = picture.name;
        // Made by contentIdForName in the pipeline; whatever a caller passes cannot end the header.
        part.contentId = cleanHeaderText(picture.contentId).remove(u'<').remove(u'>');
        // Eight bytes cover the longest signature mimeTypeOf compares; a shorter file yields fewer
        // bytes and falls back to the name.
        part.mimeType = mimeTypeOf(file.read(8), picture.name);
        // writeImageData compares this size again and fails if the file has changed since.
        part.fileSize = file.size();
        part.headerLines = imageHeaderLines(part);
        m_message.m_images.append(part);
        return true;
    }

    // An empty boundary or message identifier in the input is replaced by random hex. The
    // identifier's domain comes from the sender's address, and the envelope lists the To addresses
    // before the Cc ones.
    void finish()
    {
        MailMessage& message = m_message;
        const QString fromAddress = cleanHeaderText(m_input.fromAddress);
        message.m_envelopeSender = fromAddress;
        for (const QList<MailAddress>* list : {&m_to, &m_cc}) {
            for (const MailAddress& entry : *list)
                message.m_envelopeRecipients.append(entry.address);
        }
        message.m_boundary = m_input.boundary.isEmpty() ? "=_" + randomHex(12) : m_input.boundary;
        message.m_messageId =
            m_input.messageId.isEmpty()
                ? QString::fromLatin1(randomHex(16) + '@' + messageIdDomain(fromAddress))
                : cleanHeaderText(m_input.messageId);
        message.m_headers = topHeaders(fromAddress);
    }

    // A single-part message has no Content-Type here: it comes from the HTML part's header lines,
    // which writeTo writes right after this block and X-Mailer.
    QByteArray topHeaders(const QString& fromAddress) const
    {
        const MailMessage& message = m_message;
        QList<QByteArray> fields;
        fields << "From: " + formatMailAddress({m_input.fromName, fromAddress}, true);
        fields << "Subject: " + headerValue(cleanHeaderText(m_input.subject));
        fields << "To: " + formatAddressList(m_to);
        if (!m_cc.isEmpty())
            fields << "Cc: " + formatAddressList(m_cc);
        // multipart/related with the HTML part as its root lets mail programs show the
        // pictures inline instead of as attachments (RFC 2387).
        if (message.isMultipart())
            fields << "Content-Type: multipart/related;\r\n\tcharset=\"utf-8\"; "
                      "type=\"text/html\"; boundary=\"" +
                          message.m_boundary + '"';
        fields << "MIME-Version: 1.0";
        // An invalid date, as in a default input, means the current time.
        const QDateTime date = m_input.date.isValid() ? m_input.date : QDateTime::currentDateTime();
        fields << "Date: " + formatMailDate(date);
        fields << "Message-ID: <" + message.m_messageId.toUtf8() + '>';
        QByteArray out;
        for (const QByteArray& field : fields)
            out += foldHeaderField(field) + "\r\n";
        return out;
    }

    const MailMessageInput& m_input;
    MailMessage m_message;
    QString m_error; // the text the user is shown
    QList<MailAddress> m_to;
    QList<MailAddress> m_cc;
};

Result<MailMessage> buildMailMessage(const MailMessageInput& input)
{
    return MailMessageBuilder(input).build();
}

QString checkMailRecipients(const QString& to, const QString& cc)
{
    MailMessageInput input;
    input.to = to;
    input.cc = cc;
    return MailMessageBuilder(input).checkRecipients();
}

} // namespace mv
