// Writes the same values over and over, one transaction each, until it is killed.
// Usage: registry_burst_writer RUN
// Value "V00".."V19" holds "RUN-ROUND"; "Blob" holds 8 KB of the round number's low byte.
// Prints "ready" once the first round is complete.
#include "platform/registry/Registry.h"

#include <QString>

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const QString run = QString::fromLocal8Bit(argv[1]);
    mv::Registry registry;
    if (!registry.openKey(QStringLiteral("\\Software\\Burst"), true))
        return 1;
    for (int round = 1;; ++round) {
        for (int i = 0; i < 20; ++i)
            registry.writeString(QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("%1-%2").arg(run).arg(round));
        registry.writeBinaryData(QStringLiteral("Blob"), QByteArray(8192, char(round)));
        if (round == 1)
            std::cout << "ready" << std::endl;
    }
}
