/*
 * Turns the program's arguments, without the program name, into a mode, an optional screenshot
 * folder and a list of inputs. It also holds the usage text that is printed for --help and after a
 * failed parse.
 */
#include "host/core/HostCommandLine.h"

namespace mv {

Result<HostCommandLine> HostCommandLine::parse(const QStringList& arguments)
{
    HostCommandLine result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as an input. After "--", every argument is an input, even one that
        // starts with a dash.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            result.inputs.append(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help" || argument == u"-h") {
            // A later mode option replaces an earlier one, so "--help --version" ends as Version.
            result.mode = Mode::Help;
        } else if (argument == u"--version") {
            result.mode = Mode::Version;
        } else if (argument == u"--screenshot") {
            // The folder is whatever argument comes next, even one that starts with a dash, but it
            // must be present and non-empty. "--screenshot out a.jpg" gives the folder "out" and
            // the inputs [a.jpg].
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                return Failure{tr("--screenshot needs the folder to write pictures to"), {}};
            }
            result.mode = Mode::Screenshot;
            result.screenshotFolder = arguments[++i];
        } else {
            // Any other dash argument fails the whole parse.
            return Failure{tr("unknown option %1").arg(argument), {}};
        }
    }
    return result;
}

QString HostCommandLine::usage()
{
    //: The options, the words in capitals and the program names are typed as they are.
    return tr("Usage: mailvane-host [FILE... | FOLDER]\n"
              "       mailvane-host --screenshot OUTPUT_FOLDER [FILE... | FOLDER]\n"
              "       mailvane-host --help | --version\n"
              "\n"
              "Runs the Mailvane plug-in on photos, as a photo organiser would.\n"
              "  FILE...       send these photos; the other photos of the first one's folder are\n"
              "                offered too. Files that are not photos are left out (and named);\n"
              "                the program fails only when none is left\n"
              "  FOLDER        show the photos of this folder to pick from (default: the samples)\n"
              "  --screenshot  show nothing on screen; save each window of the plug-in as\n"
              "                OUTPUT_FOLDER/<window>.png and exit\n"
              "  --version     print the version and exit\n");
}

} // namespace mv
