#include "composer/ComposerWindow.h"
#include "composer/SenderFacts.h"
#include "editor/MessageEditor.h"
#include "hostlink/ModalLoop.h"
#include "mailsettings/MailSettingsDialog.h"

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
    // The dialog shows and compares the stored passwords; they are decrypted for it alone.
    MailSettings edited = m_mailSettings;
    readStoredPasswords(*m_settingsStore, edited);
    {
        MailSettingsDialog dialog(*m_settingsStore, edited, servers, this);
        runModal(&dialog);
    }
    m_mailSettings = edited;
    m_messageSizeLimit = -1; // another server, perhaps
    updateMessageSize();
    // An applied design shows the account as it is now, before anything is sent.
    if (SenderFacts* senderFacts = SenderFacts::of(m_editor->document()))
        senderFacts->update(m_mailSettings.FromName, m_mailSettings.UserName);
    // The record's copies go first: a buffer still shared with the other copy is only let go.
    forgetPasswords(m_mailSettings);
    forgetPasswords(edited);
}

// Destruction: frees the server list.
void ComposerWindow::releaseServerList()
{
    m_serverCatalogue.clear();
}

} // namespace mv
