#include "composer/ComposerWindow.h"

// Sending the message and the mail settings. These commands are bound to "bSend", "Send Mail"
// and "bSettings"; their work comes with delivery and the mail settings dialog, and until then
// they do nothing.

namespace mv {

// "Settings": runs the mail settings dialog, which updates m_mailSettings.
void ComposerWindow::editMailSettings() {}

// Destruction: frees the server profile list when it exists.
void ComposerWindow::releaseServerList() {}

} // namespace mv
