/*
 * Turns a design file's bytes into lines and back: decode picks the encoding, decodeTemplateLines
 * splits at every line end, and joinTemplateLines ends each line with CR LF.
 */
#include "mail/body/TemplateLines.h"

#include <QStringDecoder>

namespace mv {

namespace {

QString decode(const QByteArray& data)
{
    if (const auto bom = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(data);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(data);
    // Latin-1 maps every byte to a character, so any bytes that are not valid UTF-8 still decode.
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

} // namespace

QStringList decodeTemplateLines(const QByteArray& data)
{
    const QString text = decode(data);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // Skipping the LF of a CR LF keeps it from ending a second, empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // After a final line end, start equals the size, so "a\n" gives just "a".
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString joinTemplateLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace mv
