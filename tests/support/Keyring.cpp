/*
 * Reads the keyring mode from the environment and looks up a stored secret by running secret-tool
 * with the plug-in's server attribute and the given user name.
 */
#include "tests/support/Keyring.h"

#include <QProcess>
#include <QStringList>

namespace testsupport {

QString secretServiceMode()
{
    return qEnvironmentVariable("MAILVANE_SECRET_SERVICE");
}

bool withKeyring()
{
    return secretServiceMode() == u"keyring";
}

QString keyringEntry(const QString& name)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("server"),
                QStringLiteral("mailvane.org/Mailvane PlugIn"), QStringLiteral("user"), name});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace testsupport
