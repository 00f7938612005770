#include "platform/Translations.h"
#include "tools/mailvane-config/ConfigTool.h"
#include "tools/mailvane-config/SecretInput.h"

#include <QCoreApplication>

#include <iostream>
#include <sys/prctl.h>

int main(int argc, char* argv[])
{
    // Passwords pass through this process: no core file may keep them, and no other process of
    // the user may read its memory.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The desktop's keyring answers through the application's event loop.
    QCoreApplication application(argc, argv);
    const mv::Translations translations;
    mv::ConfigTool tool(std::cout, std::cerr, mv::readSecretLine);
    return tool.run(arguments);
}
