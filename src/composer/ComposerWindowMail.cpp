#include "composer/ComposerWindow.h"
#include "mailsettings/dialog/MailSettingsDialog.h"
#include "plugin/hostlink/ModalLoop.h"

// Sending the message and the mail settings. These commands are bound to "bSend", "Send Mail"
// and "bSettings".

namespace mv {

// "Settings", also opened by Send when the settings are incomplete: the server list is built the
// first time, then the mail settings dialog runs; what its OK stores is in m_mailSettings and the
// store before it closes, so its result is not needed.
void ComposerWindow::editMailSettings()
{
    if (!m_settingsStore) // the creation failed before the store was open
        return;
    const QList<MailServerItem>& servers =
        m_serverCatalogue.build(m_folders.ModuleFolder, m_folders.WorkingFolder);
    MailSettingsDialog dialog(*m_settingsStore, m_mailSettings, servers, this);
    runModal(&dialog);
}

// Destruction: frees the server list.
void ComposerWindow::releaseServerList()
{
    m_serverCatalogue.clear();
}

} // namespace mv
