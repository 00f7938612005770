/*
 * Turns an EHLO reply into SmtpExtensions. Every line after the first is trimmed, upper-cased and
 * split on spaces and '=' into a keyword and its parameters. Only five keywords are matched; any
 * other keyword is ignored.
 */
#include "mail/smtp/SmtpExtensions.h"

#include <QRegularExpression>

namespace mv {

SmtpExtensions parseEhloReply(const SmtpReply& reply)
{
    SmtpExtensions result;
    for (qsizetype i = 1; i < reply.lines.size(); ++i) {
        const QString line = QString::fromLatin1(reply.lines[i]).trimmed().toUpper();
        // Splitting on '=' makes "AUTH=LOGIN PLAIN" read like "AUTH LOGIN PLAIN". Upper-casing
        // lets offersAuth compare against upper-case names.
        QStringList words =
            line.split(QRegularExpression(QStringLiteral("[ =]")), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString keyword = words.takeFirst();
        if (keyword == u"STARTTLS") {
            result.startTls = true;
        } else if (keyword == u"PIPELINING") {
            result.pipelining = true;
        } else if (keyword == u"SMTPUTF8") {
            result.smtpUtf8 = true;
        } else if (keyword == u"SIZE") {
            result.size = true;
            // A missing, non-numeric or negative limit gives 0, which means no fixed limit. "SIZE
            // 35882577" gives 35882577.
            result.sizeLimit = words.isEmpty() ? 0 : qMax(0LL, words.first().toLongLong());
        } else if (keyword == u"AUTH") {
            for (const QString& mechanism : std::as_const(words)) {
                // A server that sends both AUTH forms lists its mechanisms twice; each is kept
                // once, in the order first seen.
                if (!result.authMechanisms.contains(mechanism))
                    result.authMechanisms.append(mechanism);
            }
        }
    }
    return result;
}

} // namespace mv
