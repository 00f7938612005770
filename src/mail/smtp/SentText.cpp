/*
 * Builds the confirmation line from the non-blank To and Cc fields, joined by a comma, and the
 * time.
 */
#include "mail/smtp/SentText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace mv {

QString SentText::text(const QString& to, const QString& cc, const QTime& at)
{
    QStringList fields;
    for (const QString& field : {to.trimmed(), cc.trimmed()}) {
        if (!field.isEmpty())
            fields.append(field);
    }
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Strips the seconds field together with its separator, so that "HH:mm:ss" becomes "HH:mm".
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    format.remove(seconds);
    return tr("Sent to %1 at %2")
        .arg(fields.join(QLatin1String(", ")), locale.toString(at, format));
}

} // namespace mv
