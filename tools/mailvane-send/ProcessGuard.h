#pragma once

#include <QString>

namespace mv {

// What mailvane-send does about signals and core files, for the whole process.
//
// SIGINT (Ctrl-C), SIGTERM and SIGHUP (the terminal went away) ask the run to stop: it stops the
// exchange at once and removes its working folder on the way out. A second one of them ends the
// program there and then (status 128 + the signal), after removing the working folder itself, so
// no exit path leaves copies of the user's photos behind. SIGPIPE is ignored: writing to a closed
// pipe is an error the run reports.
namespace processGuard {

void install();
bool stopRequested();

// The folder the second signal removes (with what is in it, two levels deep); empty: none.
void setWorkingFolder(const QString& path);

// Keeps the process from being dumped or inspected by other processes of the user
// (PR_SET_DUMPABLE 0): its memory holds the account's password. True when done.
bool makeUndumpable();

} // namespace processGuard

} // namespace mv
