#pragma once

#include "platform/Result.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace mv {

// Exit codes of mailvane-host.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the plug-in or the samples could not be used
inline constexpr int kExitUsage = 2;   // bad arguments: unknown option, no usable photo file

// mailvane-host [--screenshot FOLDER] [FILE... | FOLDER], --help, --version
struct HostCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(HostCommandLine)

  public:
    enum class Mode
    {
        Help,
        Version,
        Run,
        Screenshot
    };

    Mode mode = Mode::Run;
    QString screenshotFolder;
    QStringList inputs; // photo files or one folder; empty means the bundled samples

    // arguments: without the program name. Fails when they make no sense.
    static Result<HostCommandLine> parse(const QStringList& arguments);
    static QString usage();
};

} // namespace mv
