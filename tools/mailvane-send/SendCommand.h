#pragma once

#include <QStringList>

#include <cstdio>
#include <functional>

namespace mv {

// Where mailvane-send writes and what it is told from outside.
struct SendEnvironment
{
    std::FILE* out = stdout;         // the message of "--dry-run -", the help text
    std::FILE* err = stderr;         // error texts and, on a terminal, the progress
    bool progressOnTerminal = false; // err is a terminal
    std::function<bool()> cancelled; // Ctrl-C: stops at the next checkpoint
};

// One run of mailvane-send with its arguments (without the program name):
//  1. the command line; the recipients are checked before any work ("Invalid address");
//  2. the account from the settings store; for sending it must be complete ("Invalid settings",
//     with a pointer to mailvane-config), and the store's "Delivery" settings give the time
//     limits and the extra CA file;
//  3. the photos are copied, converted or scaled into a private working folder (mode 0700,
//     removed at the end, whatever happens);
//  4. the body "message.htm": the "Blank" design with the photos and their facts, or --html;
//  5. the message is built as the composer builds it, then sent with the delivery steps, or
//     written as it would go on the wire (without dot-stuffing) for --dry-run.
// Errors are printed with the texts the composer shows. Returns the exit status: 0 done, 1 a
// failure, 2 a wrong command line.
int runSend(const QStringList& arguments, const SendEnvironment& environment);

} // namespace mv
