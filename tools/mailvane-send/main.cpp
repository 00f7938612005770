#include "tools/mailvane-send/SendCommand.h"

#include <QCoreApplication>

#include <csignal>
#include <unistd.h>

namespace {

// Set by Ctrl-C or a termination request; the run stops at its next checkpoint and cleans up.
// A second signal ends the program at once (the handler is reset after the first).
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

void catchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = requestStop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    // Image format plug-ins are found through the application object.
    QCoreApplication application(argc, argv);
    catchStopSignals();
    mv::SendEnvironment environment;
    environment.progressOnTerminal = ::isatty(STDERR_FILENO) == 1;
    environment.cancelled = [] { return stopRequested != 0; };
    return mv::runSend(QCoreApplication::arguments().mid(1), environment);
}
