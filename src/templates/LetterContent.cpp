#include "templates/LetterContent.h"

#include <QStringDecoder>

#include <INIReader.h>

#include <string>

namespace mv {

namespace {

// inih reads bytes: UTF-16 files (what some Windows programs write) are turned into UTF-8.
QByteArray asEightBit(const QByteArray& text)
{
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        return QString(decoder.decode(text)).toUtf8();
    }
    return text;
}

QString decodeValue(const std::string& value)
{
    const QByteArray bytes = QByteArray::fromStdString(value);
    // Stateless: a broken sequence at the end is an error, not the start of more text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder latin(QStringConverter::Latin1);
    return latin.decode(bytes);
}

} // namespace

std::optional<LetterContent> readLetterContent(const QByteArray& contentIni)
{
    const QByteArray text = asEightBit(contentIni);
    const INIReader reader(text.constData(), size_t(text.size()));
    // A negative result means the buffer could not be read at all; a positive one names the
    // first line inih did not understand, after which it carried on.
    if (reader.ParseError() < 0)
        return std::nullopt;
    return LetterContent{decodeValue(reader.Get("General", "Type", "")),
                         decodeValue(reader.Get("General", "Display", ""))};
}

} // namespace mv
