#pragma once

#include "composer/ComposerWindow.h"
#include "editor/MessageEditor.h"
#include "mail/body/MessageBody.h"

#include <QListWidget>

namespace mv {

// The composer's state as the window tests see it: the lists the photos area keeps, which the
// template tests fill directly, and the template area's own.
struct ComposerWindowTestAccess
{
    explicit ComposerWindowTestAccess(ComposerWindow& composer) : window(composer) {}

    QStringList& placedFiles() { return window.m_placedFiles; }
    QList<int>& placedItemIds() { return window.m_placedItemIds; }
    const QStringList& templateFiles() const { return window.m_templateFiles; }
    const QStringList& templateSource() const { return window.m_templateSource; }
    bool loadingTemplate() const { return window.m_loadingTemplate; }
    bool clearingMessage() const { return window.m_clearingMessage; }
    MailSettings& mailSettings() { return window.m_mailSettings; }
    MessageEditor* editor() const { return window.m_editor; }
    QListWidget* templateList() const { return window.m_templateList; }
    bool insertPhotoFile(const QString& path) { return window.insertPhotoFile(path, -1); }
    Result<MessageBody> exportMessageBody() { return window.exportMessageBody(); }
    void saveDraft() { window.saveDraft(); }
    // Takes the draft back as after a crash whose composer folder is gone.
    void restoreDraft(const Draft& draft) { window.restoreDraft(draft, std::nullopt); }

    ComposerWindow& window;
};

} // namespace mv
