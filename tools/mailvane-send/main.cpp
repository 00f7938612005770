#include "tools/mailvane-send/ProcessGuard.h"
#include "tools/mailvane-send/SendCommand.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char* argv[])
{
    // Before anything else: the account's password will be in memory.
    mv::processGuard::makeUndumpable();
    mv::processGuard::install();
    // Image format plug-ins are found through the application object.
    QCoreApplication application(argc, argv);
    mv::SendEnvironment environment;
    environment.progressOnTerminal = ::isatty(STDERR_FILENO) == 1;
    environment.cancelled = [] { return mv::processGuard::stopRequested(); };
    environment.workingFolder = [](const QString& path) {
        mv::processGuard::setWorkingFolder(path);
    };
    return mv::runSend(QCoreApplication::arguments().mid(1), environment);
}
