#include "tools/mailvane-config/ConfigTool.h"
#include "tools/mailvane-config/SecretInput.h"

#include <iostream>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    mv::ConfigTool tool(std::cout, std::cerr, mv::readSecretLine);
    return tool.run(arguments);
}
