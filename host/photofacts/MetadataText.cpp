/*
 * Text helpers shared by the fact readers: they decode field bytes, flatten text to one line and
 * rewrite dates in the user's locale.
 */
#include "host/photofacts/MetadataText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

namespace mv {

QString decodeMetadataText(const std::string& bytes)
{
    const QByteArrayView data(bytes.data(), qsizetype(bytes.size()));
    // The decoder is stateless, so its error flag covers only these bytes. Any invalid sequence
    // makes the whole field fall back to Latin-1, which accepts every byte.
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
    static const QRegularExpression dateTime(QStringLiteral(
        "^(\\d{4})[:-](\\d{2})[:-](\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?"));
    static const QRegularExpression blank(QStringLiteral("^[0: -]*$"));
    const QString text = exifDateTime.trimmed();
    // Text made only of zeros, colons, dashes and blanks, empty text included, is a camera's unset
    // date.
    if (blank.match(text).hasMatch())
        return {};
    const QRegularExpressionMatch match = dateTime.match(text);
    // Only the start must match, so trailing text such as a zone or sub-seconds is ignored.
    if (!match.hasMatch())
        return exifDateTime;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // A matched but impossible date, such as month 13, gives nothing rather than the raw text.
    if (!date.isValid())
        return {};
    const QLocale locale;
    // The weekday only makes the line longer: the date says it.
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    // E.g. "dddd, d MMMM yyyy" becomes "d MMMM yyyy".
    dateFormat.remove(weekday);
    dateFormat = dateFormat.trimmed();
    while (dateFormat.endsWith(QLatin1Char(',')))
        dateFormat.chop(1);
    const QString day = locale.toString(date, dateFormat);
    if (match.captured(4).isEmpty())
        return day;
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    // Seconds are never shown; an impossible hour such as 25 leaves the date alone.
    if (!time.isValid())
        return day;
    // Hours and minutes in the locale's own form; some locales' short form still has seconds.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss"));
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    timeFormat.remove(seconds);
    return day + QStringLiteral(", ") + locale.toString(time, timeFormat);
}

} // namespace mv
