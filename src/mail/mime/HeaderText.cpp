/*
 * Prepares header values: it blanks out control characters, decides whether text may stand as it
 * is, and otherwise writes it as base64 encoded words cut at character boundaries.
 */
#include "mail/mime/HeaderText.h"

namespace mv {

namespace {

// 36 bytes make 48 base64 characters: a word of 60 characters with "=?utf-8?B?" and "?=".
constexpr qsizetype kWordBytes = 36;

bool isContinuationByte(char c)
{
    return (uchar(c) & 0xC0) == 0x80;
}

} // namespace

QString cleanHeaderText(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        const char16_t u = c.unicode();
        if ((u < 32 && u != '\t') || u == 127)
            c = QLatin1Char(' ');
    }
    return clean;
}

bool isPlainHeaderText(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u != '\t' && (u < 32 || u > 126))
            return false;
    }
    // Printable text such as "=?x?=" is still not plain.
    return !looksLikeEncodedWord(text);
}

bool looksLikeEncodedWord(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1String("=?"));
    return open >= 0 && text.indexOf(QLatin1String("?="), open + 2) >= 0;
}

QByteArray encodeWords(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = qMin(start + kWordBytes, utf8.size());
        // Steps back over continuation bytes so that a word never ends inside a character. The
        // check end > start + 1 keeps each word at least one byte long, so the loop always
        // advances.
        while (end < utf8.size() && end > start + 1 && isContinuationByte(utf8[end]))
            --end;
        if (!out.isEmpty())
            out += ' ';
        out += "=?utf-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

QByteArray quotedString(const QString& plainText)
{
    QByteArray out = "\"";
    for (const char c : plainText.toLatin1()) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray headerValue(const QString& text)
{
    return isPlainHeaderText(text) ? text.toLatin1() : encodeWords(text);
}

} // namespace mv
