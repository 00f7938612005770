#pragma once

#include "mailsettings/profiles/ServerCatalogue.h"
#include "platform/Result.h"
#include "settings/MailSettings.h"
#include "settings/PluginSettings.h"

#include <QObject>

#include <memory>

class QWidget;

namespace mv {

class AddressFields;
class MailMessage;
class MessageEditor;
class PlacedPictures;
class SendProgressDialog;
class SettingsManager;
struct MailMessageInput;
struct MessageBody;
struct SmtpTransport;

// "Send Mail" and "Settings": the account, and the message exported from the editor, built and
// delivered while the progress window follows the delivery. A message over the server's limit
// may have its photos made smaller first. Everything but the windows is the message pipeline and
// the delivery core that mailvane-send uses as well.
class MessageSender : public QObject
{
    Q_OBJECT

  public:
    // The window is the parent of the boxes and the progress window; the folders are the
    // composer's (its working folder moves when a draft is taken back); templateFiles are the
    // entries of the template applied last, in the working folder.
    MessageSender(QWidget* window, MessageEditor* editor, PlacedPictures* placed,
                  AddressFields* addresses, const PluginFolders* folders,
                  const QStringList* templateFiles);
    ~MessageSender() override;

    // The settings store, once open; the account is read from it, its passwords left encrypted
    // there until a logon or the settings dialog needs them.
    void open(SettingsManager* store);
    const MailSettings& account() const { return m_account; }
    // The account as the settings dialog's OK leaves it: written to the store (passwords
    // encrypted) and kept here without its passwords.
    void useAccount(MailSettings account);

    // The order of a send: a usable account (the settings dialog first), the recipients, then
    // the body, the transport and the message, and the delivery in the progress window. A
    // failure of a step is shown and ends the send.
    void send();
    bool sending() const { return m_progressWindow != nullptr; }
    // "Settings": the mail settings dialog, with the server list built the first time.
    void editSettings();
    // The limit the status bar shows the message size against: the server's, as remembered
    // or as its profile says; 0 when none is known.
    qint64 messageSizeLimit();
    // The body as the recipient gets it, before its pictures are pointed at their parts.
    QString messageHtml() const;
    // Writes "message.htm" into the working folder, each picture it shows that goes with the
    // message pointed at its part.
    Result<MessageBody> exportMessageBody();
    // Destruction: frees the server list.
    void releaseServerList();

  signals:
    // A send begins: what an earlier one did no longer describes it.
    void sendStarted();
    // The server took the message; text says to whom and when ("Sent to ... at 14:02").
    void sent(const QString& text);
    // The limit messageSizeLimit gives may have changed (another account, a server's answer).
    void sizeLimitChanged();

  private:
    enum class FitAnswer
    {
        Declined, // not asked (nothing to make smaller) or No: the message goes as it is
        Fitted,   // built again with smaller photos
        Failed,   // a failure was shown; nothing is sent
    };
    Status deliverWithProgress(MailMessage& message);
    void rememberSizeLimit(); // the transport's serverSizeLimit
    FitAnswer fitPhotosToLimit(qint64 limit, MailMessageInput& input, Result<MailMessage>& built);
    bool scalePlacedPhoto(qsizetype index, int longEdge, int quality);
    bool keepsLocation() const;
    void showError(const QString& text);

    QWidget* m_window;
    MessageEditor* m_editor;
    PlacedPictures* m_placed;
    AddressFields* m_addresses;
    const PluginFolders* m_folders;
    const QStringList* m_templateFiles;
    SettingsManager* m_store = nullptr;
    MailSettings m_account;
    ServerCatalogue m_serverCatalogue; // ServerList: built when first needed
    // The server's limit of a message as sent (MessageSizeLimit.h) and the "host:port" it was
    // looked up for; -1 until looked up again.
    qint64 m_sizeLimit = -1;
    QString m_sizeLimitServer;
    std::unique_ptr<SmtpTransport> m_transport;     // SMTPSender, configured anew for every send
    SendProgressDialog* m_progressWindow = nullptr; // ProgressWindow: shown while a send runs
};

} // namespace mv
