/*
 * Builds the lines of a scripted SMTP exchange, each tagged "S: " or "C: ", and writes such a list
 * to a file for the scripted server to play.
 */
#include "tests/support/SmtpScript.h"

#include <QFile>

namespace testsupport {

QStringList greeting()
{
    return {"S: 220 server.test ESMTP ready"};
}

QStringList ehlo(const QStringList& keywords)
{
    QStringList lines{"C: EHLO client.test"};
    if (keywords.isEmpty())
        return lines << "S: 250 server.test";
    lines << "S: 250-server.test";
    for (qsizetype i = 0; i < keywords.size(); ++i)
        lines << (i + 1 == keywords.size() ? "S: 250 " : "S: 250-") + keywords[i];
    return lines;
}

QStringList authLogin(const QString& finalReply)
{
    return {
        "C: AUTH LOGIN",       "S: 334 VXNlcm5hbWU6", "C: YW5uQGV4YW1wbGUub3Jn", // ann@example.org
        "S: 334 UGFzc3dvcmQ6", "C: c2VjcmV0",         "S: " + finalReply};       // secret
}

QStringList quit()
{
    return {"C: QUIT", "S: 221 2.0.0 Bye"};
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    // The lines are joined with line feeds, and one more line feed ends the last line.
    return file.open(QIODevice::WriteOnly) && file.write((lines.join(u'\n') + u'\n').toUtf8()) > 0;
}

} // namespace testsupport
