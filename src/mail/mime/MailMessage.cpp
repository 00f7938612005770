/*
 * Writes a built message in order. For a single part that is the header block, then the HTML
 * header lines and text. For multipart it is the header block, a preamble, separator-delimited
 * HTML and picture parts, and a closing boundary. ChunkWriter gathers the pieces for the sink, and
 * picture files are read and base64-encoded block by block while writing. size() adds up the same
 * pieces without writing, so the two must change together.
 */
#include "mail/mime/MailMessage.h"

#include "mail/mime/Base64.h"
#include "mail/mime/HeaderFolding.h"
#include "mail/mime/HeaderText.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

#include <vector>

namespace mv {

namespace {

const QByteArray kPreamble = "This is a multi-part message in MIME format\r\n\r\n";

// Picture data are read in whole base64 lines, so every block encodes like one piece.
constexpr qsizetype kReadBlock = kBase64LineInput * 1024;
constexpr qsizetype kChunkCapacity = 128 * 1024;

// Every line of the text ends with LF, so each line start is found right after one; the bytes
// added equal m_dotLines.
QByteArray dotStuffed(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + 64);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        if (text[start] == '.')
            out += '.';
        out += QByteArrayView(text).sliced(start, end - start);
        start = end;
    }
    return out;
}

// Gathers small pieces and encoded blocks into chunks of about ChunkCapacity bytes.
class ChunkWriter
{
  public:
    explicit ChunkWriter(const MessageChunkSink& sink) : m_sink(sink)
    {
        m_buffer.resize(kChunkCapacity);
    }

    // Flushes first when the data do not fit behind what is held. Data larger than the whole
    // buffer then go straight to the sink, after the flushed bytes, so order holds.
    bool append(QByteArrayView data)
    {
        if (m_used + data.size() > qsizetype(m_buffer.size()) && !flush())
            return false;
        if (data.size() > qsizetype(m_buffer.size()))
            return m_sink(data.data(), data.size());
        std::copy(data.begin(), data.end(), m_buffer.data() + m_used);
        m_used += data.size();
        return true;
    }

    // Room for `size` bytes at the end of the chunk; nullptr when the sink stopped.
    char* reserve(qsizetype size)
    {
        if (m_used + size > qsizetype(m_buffer.size()) && !flush())
            return nullptr;
        // A reservation larger than the capacity grows the buffer, and later chunks may then be
        // larger too.
        if (size > qsizetype(m_buffer.size()))
            m_buffer.resize(size);
        return m_buffer.data() + m_used;
    }
    void commit(qsizetype size) { m_used += size; }

    bool flush()
    {
        if (m_used == 0)
            return true;
        const qsizetype used = m_used;
        // m_used is cleared before the sink runs, so the buffer counts as empty whatever the sink
        // returns.
        m_used = 0;
        return m_sink(m_buffer.data(), used);
    }

  private:
    const MessageChunkSink& m_sink;
    std::vector<char> m_buffer;
    qsizetype m_used = 0;
};

QString unreadable(const QString& path)
{
    return QCoreApplication::translate("mv::MailMessage", "Cannot read file \"%1\".").arg(path);
}

// Fails with the file's name when it cannot be opened, its size changed since building, or a read
// comes up short. Fails with an empty Failure when the sink stopped.
Status writeImageData(const ImagePart& part, ChunkWriter& writer)
{
    QFile file(part.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() != part.fileSize)
        return Failure{unreadable(part.path), file.errorString()};
    std::vector<uchar> block(kReadBlock);
    qint64 left = part.fileSize;
    while (left > 0) {
        const qint64 want = qMin<qint64>(left, kReadBlock);
        if (file.read(reinterpret_cast<char*>(block.data()), want) != want)
            return Failure{unreadable(part.path), file.errorString()};
        char* out = writer.reserve(base64LinesSize(want));
        if (!out)
            return Failure{};
        // encodeBase64Lines returns the end of what it wrote, so the commit counts the bytes
        // actually written.
        writer.commit(encodeBase64Lines(block.data(), want, out) - out);
        left -= want;
    }
    return {};
}

} // namespace

void MailMessage::setMailer(const QString& name)
{
    m_mailer = cleanHeaderText(name);
}

QByteArray MailMessage::headerBlock() const
{
    return m_headers + foldHeaderField("X-Mailer: " + headerValue(m_mailer)) + "\r\n";
}

QByteArray MailMessage::partSeparator() const
{
    return "--" + m_boundary + "\r\n";
}

QByteArray MailMessage::closingBoundary() const
{
    return "--" + m_boundary + "--\r\n\r\n";
}

qint64 MailMessage::size(MessageWriteMode mode) const
{
    // Header block, HTML header lines, 2 for the empty line and the text; DotStuffed adds one byte
    // per dot line.
    qint64 total = headerBlock().size() + m_html.headerLines.size() + 2 + m_html.encodedText.size();
    if (mode == MessageWriteMode::DotStuffed)
        total += m_dotLines;
    if (!isMultipart())
        return total;
    // Empty line and preamble, then every part between separators, each followed by a blank
    // line, and the closing boundary.
    total += 2 + kPreamble.size() + partSeparator().size() + 2;
    for (const ImagePart& part : m_images)
        total += partSeparator().size() + part.headerLines.size() + 2 +
                 base64LinesSize(part.fileSize) + 2;
    return total + closingBoundary().size();
}

Status MailMessage::writeTo(const MessageChunkSink& sink, MessageWriteMode mode) const
{
    // The sink stopped: it knows why.
    const Status stopped = Failure{};
    ChunkWriter writer(sink);
    // Only the HTML text is stuffed; the base64 alphabet of the picture lines has no ".".
    const QByteArray text =
        mode == MessageWriteMode::DotStuffed ? dotStuffed(m_html.encodedText) : m_html.encodedText;
    if (!writer.append(headerBlock()))
        return stopped;
    if (!isMultipart()) {
        return writer.append(m_html.headerLines) && writer.append("\r\n") && writer.append(text) &&
                       writer.flush()
                   ? Status()
                   : stopped;
    }
    if (!writer.append("\r\n") || !writer.append(kPreamble) || !writer.append(partSeparator()) ||
        !writer.append(m_html.headerLines) || !writer.append("\r\n") || !writer.append(text) ||
        !writer.append("\r\n"))
        return stopped;
    for (const ImagePart& part : m_images) {
        if (!writer.append(partSeparator()) || !writer.append(part.headerLines) ||
            !writer.append("\r\n"))
            return stopped;
        if (Status data = writeImageData(part, writer); !data)
            return data;
        if (!writer.append("\r\n"))
            return stopped;
    }
    return writer.append(closingBoundary()) && writer.flush() ? Status() : stopped;
}

Status MailMessage::writeTo(QIODevice& device, MessageWriteMode mode) const
{
    QString deviceError;
    const Status written = writeTo(
        [&](const char* data, qsizetype size) {
            if (device.write(data, size) == size)
                return true;
            deviceError = device.errorString();
            return false;
        },
        mode);
    // An empty error text means the sink stopped, which here happens only after a device write
    // failed, so the device's text takes its place. Picture failures keep their own text.
    if (!written && written.error().isEmpty())
        return Failure{deviceError, deviceError};
    return written;
}

QByteArray MailMessage::toByteArray(MessageWriteMode mode) const
{
    QByteArray out;
    // The exact size is reserved, so the appends do not reallocate. This sink never stops, so only
    // a picture failure gives the empty result.
    out.reserve(size(mode));
    const Status written = writeTo(
        [&](const char* data, qsizetype size) {
            out.append(data, size);
            return true;
        },
        mode);
    return written ? out : QByteArray();
}

} // namespace mv
