#include "platform/Translations.h"
#include "tools/mailvane-send/ProcessGuard.h"
#include "tools/mailvane-send/SendCommand.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

int main(int argc, char* argv[])
{
    // Before anything else: the account's password will be in memory.
    mv::processGuard::makeUndumpable();
    mv::processGuard::install();
    // Image format plug-ins are found through the application object.
    QCoreApplication application(argc, argv);
    const mv::Translations translations;
    mv::SendEnvironment environment;
    environment.progressOnTerminal = ::isatty(STDERR_FILENO) == 1;
    environment.cancelled = [] { return mv::processGuard::stopRequested(); };
    environment.workingFolder = [](const QString& path) {
        mv::processGuard::setWorkingFolder(path);
    };
    // The installed layout, which the build tree mirrors: <prefix>/bin and the plug-in's folder.
    environment.pluginFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               QStringLiteral("/../" MAILVANE_PLUGIN_SUBDIR));
    return int(mv::runSend(QCoreApplication::arguments().mid(1), environment));
}
