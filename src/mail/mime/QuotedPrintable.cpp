/*
 * Splits the text at each CR LF and hands every line to a LineEncoder, which writes it as
 * quoted-printable into one shared output buffer and ends it with CR LF. The encoder counts the
 * columns of the current output line and puts a soft break "=" CR LF before any piece that would
 * not fit; the count restarts with each line.
 */
#include "mail/mime/QuotedPrintable.h"

namespace mv {

namespace {

constexpr int kMaxLine = 76;
constexpr char kHex[] = "0123456789ABCDEF";

bool mustEscape(uchar c)
{
    // Tab is the only control character left literal; a lone CR or LF counts as below 32 and is
    // escaped.
    return c == '=' || c > 126 || (c < 32 && c != '\t');
}

class LineEncoder
{
  public:
    explicit LineEncoder(QByteArray& out) : m_out(out) {}

    // One line without its line end.
    void encode(const char* data, qsizetype size)
    {
        m_length = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const uchar c = uchar(data[i]);
            const bool last = i + 1 == size;
            // A blank or tab is escaped only as the line's last byte; inside the line it stays
            // literal.
            const bool escape = mustEscape(c) || (last && (c == ' ' || c == '\t'));
            put(c, escape, last);
        }
        m_out += "\r\n";
    }

  private:
    void put(uchar c, bool escape, bool last)
    {
        const int width = escape ? 3 : 1;
        // The last piece of a line may use column 76; any other needs room for the "=" of a
        // soft break after it.
        const int limit = last ? kMaxLine : kMaxLine - 1;
        // Example: at column 74, an escape of width 3 that is not last gives 77 > 75, so a soft
        // break comes first and the escape opens the new line.
        if (m_length + width > limit) {
            m_out += "=\r\n";
            m_length = 0;
        }
        if (escape) {
            m_out += '=';
            m_out += kHex[c >> 4];
            m_out += kHex[c & 15];
        } else {
            m_out += char(c);
        }
        m_length += width;
    }

    QByteArray& m_out;
    int m_length = 0;
};

} // namespace

QByteArray encodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8 + 16);
    LineEncoder encoder(out);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf("\r\n", start);
        if (end < 0)
            end = text.size();
        encoder.encode(text.constData() + start, end - start);
        // Steps over the CR LF; a text that ends with CR LF stops here, so no empty line is added
        // after it.
        start = end + 2;
    }
    if (out.isEmpty())
        out = "\r\n";
    return out;
}

} // namespace mv
