#pragma once

// Plain decoders for the round trips of the MIME writers. They follow the RFCs and nothing else,
// so that a writer cannot pass by sharing a mistake with its reader.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace mv::fuzz {

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // RFC 2045 6.7: encoders must write upper case
}

// RFC 2045 6.7. Nothing when the text is not valid quoted-printable as this encoder must write
// it: every line at most 76 characters, only printable ASCII, "=" only before two hex digits or
// a line end, no blank before a line end.
inline std::optional<QByteArray> decodeQuotedPrintable(const QByteArray& encoded)
{
    if (!encoded.endsWith("\r\n"))
        return std::nullopt;
    QByteArray out;
    const QList<QByteArray> lines = encoded.left(encoded.size() - 2).split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        if (!line.endsWith('\r') && n + 1 < lines.size())
            return std::nullopt;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > 76 || line.endsWith(' ') || line.endsWith('\t'))
            return std::nullopt;
        bool soft = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\r' || c == '\n' || (uchar(c) < 32 && c != '\t') || uchar(c) > 126)
                return std::nullopt;
            if (c != '=') {
                out += c;
                continue;
            }
            if (i + 1 == line.size()) {
                soft = true;
                break;
            }
            if (i + 2 >= line.size() || hexValue(line[i + 1]) < 0 || hexValue(line[i + 2]) < 0)
                return std::nullopt;
            out += char(hexValue(line[i + 1]) * 16 + hexValue(line[i + 2]));
            i += 2;
        }
        if (!soft)
            out += "\r\n";
    }
    return out;
}

// RFC 2047 encoded words of the form this writer uses ("=?utf-8?B?...?=", blank-separated).
// Nothing when a word is of another form, longer than 75 characters, or not canonical base64.
inline std::optional<QByteArray> decodeEncodedWords(const QByteArray& words)
{
    QByteArray utf8;
    if (words.isEmpty())
        return utf8;
    for (const QByteArray& word : words.split(' ')) {
        if (word.size() > 75 || !word.startsWith("=?utf-8?B?") || !word.endsWith("?="))
            return std::nullopt;
        const QByteArray base64 = word.mid(10, word.size() - 12);
        const auto decoded =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.toBase64() != base64)
            return std::nullopt;
        // A word never splits a character: each must be whole UTF-8 on its own.
        const QString text = QString::fromUtf8(decoded.decoded);
        if (text.toUtf8() != decoded.decoded)
            return std::nullopt;
        utf8 += decoded.decoded;
    }
    return utf8;
}

// RFC 2231 3 and 4: "name*=utf-8''value" or the numbered continuations "name*0*=utf-8''...",
// "name*1*=...", joined by ";" CR LF and an indent. Gives the decoded bytes.
inline std::optional<QByteArray> decodeRfc2231(const QByteArray& text, const QByteArray& name,
                                               const QByteArray& indent)
{
    const QList<QByteArray> pieces = text.split('\n');
    QByteArray value;
    for (qsizetype n = 0; n < pieces.size(); ++n) {
        QByteArray piece = pieces[n];
        if (n + 1 < pieces.size()) {
            if (!piece.endsWith(";\r"))
                return std::nullopt;
            piece.chop(2);
        }
        if (!piece.startsWith(indent))
            return std::nullopt;
        piece = piece.mid(indent.size());
        const QByteArray single = name + "*=";
        const QByteArray numbered = name + '*' + QByteArray::number(n) + "*=";
        if (pieces.size() == 1 && piece.startsWith(single))
            piece = piece.mid(single.size());
        else if (pieces.size() > 1 && piece.startsWith(numbered))
            piece = piece.mid(numbered.size());
        else
            return std::nullopt;
        if (n == 0) {
            if (!piece.startsWith("utf-8''"))
                return std::nullopt;
            piece = piece.mid(7);
        }
        value += piece;
    }
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            if (i + 2 >= value.size() || hexValue(value[i + 1]) < 0 || hexValue(value[i + 2]) < 0)
                return std::nullopt;
            out += char(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
            continue;
        }
        // attribute-char: no blank, control, quote, "*", "'", "%" or tspecial.
        if (uchar(c) <= 32 || uchar(c) > 126 || QByteArrayView("*'%()<>@,;:\\\"/[]?=").contains(c))
            return std::nullopt;
        out += c;
    }
    return out;
}

} // namespace mv::fuzz
