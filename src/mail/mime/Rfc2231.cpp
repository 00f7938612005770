#include "mail/mime/Rfc2231.h"

#include <QList>

namespace mv {

namespace {

constexpr qsizetype kMaxLine = 78;
constexpr char kHex[] = "0123456789ABCDEF";

// attribute-char of RFC 2231 7: letters, digits and a few marks; everything else is %XX.
bool isAttributeChar(uchar c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$&+-.^_`|~").contains(char(c));
}

// One piece per character, so that a continuation never splits a UTF-8 sequence: RFC 2231
// allows it, but mail programs that decode each continuation on its own then show garbage.
QList<QByteArray> percentEncodedPieces(const QString& value)
{
    QList<QByteArray> pieces;
    for (const char c : value.toUtf8()) {
        const uchar u = uchar(c);
        const QByteArray piece = isAttributeChar(u)
                                     ? QByteArray(1, c)
                                     : QByteArray(1, '%') + kHex[u >> 4] + kHex[u & 15];
        if ((u & 0xC0) == 0x80 && !pieces.isEmpty())
            pieces.last() += piece;
        else
            pieces.append(piece);
    }
    return pieces;
}

} // namespace

QByteArray encodeRfc2231Parameter(const QByteArray& name, const QString& value,
                                  const QByteArray& indent)
{
    const QList<QByteArray> pieces = percentEncodedPieces(value);
    const QByteArray charset = "utf-8''";
    qsizetype total = charset.size();
    for (const QByteArray& p : pieces)
        total += p.size();
    if (indent.size() + name.size() + 2 + total + 1 <= kMaxLine)
        return indent + name + "*=" + charset + pieces.join();

    QByteArray out;
    QByteArray line;
    int index = 0;
    auto startLine = [&] {
        line = indent + name + '*' + QByteArray::number(index++) + "*=";
        if (index == 1)
            line += charset;
    };
    startLine();
    for (const QByteArray& p : pieces) {
        // Room for the ";" that ends every continuation line.
        if (line.size() + p.size() + 1 > kMaxLine) {
            out += line + ";\r\n";
            startLine();
        }
        line += p;
    }
    return out + line;
}

} // namespace mv
