#pragma once

#include "tools/mailvane-send/ExitStatus.h"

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
    std::function<bool()> cancelled; // Ctrl-C: stops the run at once
    // Told the private working folder as soon as it exists, and an empty text before it goes.
    std::function<void(const QString&)> workingFolder;
    // The plug-in's folder: the template packages lie in its "Templates" folder. Empty: only
    // "Blank" and the letters.
    QString pluginFolder;
};

// One run of mailvane-send with its arguments (without the program name):
//  1. the command line; the recipients are checked before any work ("Invalid address"), then
//     the template named by --template is looked up in the template list (--list-templates
//     prints the list, names each package left out of it with why on standard error, and does
//     nothing else);
//  2. the account and the "Delivery" settings from the settings store; for sending the account
//     must be complete ("Invalid settings", with a pointer to mailvane-config); --dry-run without
//     a sender address goes on, with a warning;
//  3. the photos: JPEG and GIF files sent as they are are read in place; converted and scaled
//     ones go into a private working folder (mode 0700, removed at the end, whatever happens);
//  4. the HTML: the design ("Blank" or the template, unpacked into the working folder) with the
//     photos and their facts, or --html;
//  5. the message pipeline (writeMessageBody) points the pictures at their parts and writes
//     "message.htm"; photos the body does not show, and references it makes to files that are
//     no photo, are named in warnings;
//  6. the message is built as the composer builds it, then sent with the delivery steps, or
//     written as it would go on the wire (without dot-stuffing) for --dry-run.
// Errors are printed with the texts the composer shows, with anything from outside made
// printable. Returns the exit status (ExitStatus.h).
ExitStatus runSend(const QStringList& arguments, const SendEnvironment& environment);

} // namespace mv
