/*
 * Each function returns the path of one helper script in the support folder, built by
 * supportScript from the source tree; none of them checks that the file exists.
 */
#include "tests/support/SmtpServers.h"

#include "tests/support/TestPaths.h"

namespace testsupport {

QString aiosmtpdServerScript()
{
    return supportScript(QStringLiteral("aiosmtpd_server.py"));
}

QString scriptedSmtpServerScript()
{
    return supportScript(QStringLiteral("scripted_smtp_server.py"));
}

QString oauth2ServerScript()
{
    return supportScript(QStringLiteral("oauth2_server.py"));
}

QString readReceivedScript()
{
    return supportScript(QStringLiteral("read_received.py"));
}

} // namespace testsupport
