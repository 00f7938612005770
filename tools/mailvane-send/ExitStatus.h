#pragma once

namespace mv {

// The exit statuses of mailvane-send, as its manual page and --help name them.
enum class ExitStatus : int
{
    Done = 0,             // the message was sent (or written); --help, --list-templates
    Failed = 1,           // anything failed, or Ctrl-C stopped it before the message was complete
    WrongCommandLine = 2, // a wrong command line, or a template name that is not in the list
};

// A second stop signal ends the program at once with the status a shell gives a program ended
// by that signal: this plus the signal's number.
constexpr int kExitStatusOfSignal = 128;

} // namespace mv
