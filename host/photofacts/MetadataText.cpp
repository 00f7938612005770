#include "host/photofacts/MetadataText.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace mv {

QString decodeMetadataText(const std::string& bytes)
{
    const QByteArrayView data(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(data);
}

QString oneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text)
        line.append(c.category() == QChar::Other_Control ? QLatin1Char(' ') : c);
    return line.simplified();
}

QString readableDateTime(const QString& exifDateTime)
{
    static const QRegularExpression exifDate(QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2})"));
    QString text = exifDateTime;
    return text.replace(exifDate, QStringLiteral("\\1-\\2-\\3"));
}

} // namespace mv
