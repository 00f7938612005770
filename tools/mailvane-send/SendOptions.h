#pragma once

#include "platform/Result.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace mv {

// What the command line of mailvane-send asks for.
struct SendOptions
{
    QString to; // as typed; several --to options are joined with ", "
    QString cc;
    QString subject;
    QString htmlFile;          // empty: a design with the photos
    QString templateName;      // the design, by its name in the template list; empty: "Blank"
    bool asIs = true;          // false with --size
    QSize size;                // --size WIDTHxHEIGHT
    int quality = 80;          // --quality, 0 to 100
    bool keepLocation = false; // --keep-location: scaled photos keep their GPS position
    bool fit = false;          // --fit: photos made smaller until the server's limit is kept
    QString dryRunFile;        // empty: send; "-" writes to standard output
    QStringList photos;
};

struct ParsedSendOptions
{
    SendOptions options;
    bool help = false;
    bool listTemplates = false; // --list-templates: print the template list, nothing else
};

// Without the program name; fails with the usage error when the command line is not usable.
Result<ParsedSendOptions> parseSendOptions(const QStringList& arguments);

// The text of --help.
QString sendUsage();

} // namespace mv
