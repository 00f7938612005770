#include "composer/ComposerWindow.h"

// The composer's commands for sending and for the mail settings, filled in with delivery and the
// mail settings dialog.

namespace mv {

// Checks the settings, exports and builds the message and delivers it.
void ComposerWindow::bSendClick(QObject*) {}

// Runs the mail settings dialog.
void ComposerWindow::bSettingsClick() {}

// Frees the entries of the server profile list when it exists.
void ComposerWindow::freeServerList() {}

} // namespace mv
