#include "composer/ComposerWindow.h"
#include "editor/MessageEditor.h"
#include "mail/SendProgressDialog.h"
#include "mail/body/MessageBody.h"
#include "mail/export/DocumentHtml.h"
#include "mail/export/PageBackground.h"
#include "mail/mime/BuildMailMessage.h"
#include "mail/mime/ContentId.h"
#include "mail/oauth2/AccountSignIn.h"
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliverMessage.h"
#include "mail/smtp/MailSettingsComplete.h"
#include "mail/smtp/SentText.h"
#include "mailsettings/profiles/MessageSizeLimit.h"
#include "mailsettings/profiles/ServerSignIn.h"
#include "platform/WipeSecret.h"
#include "settings/DeliverySettings.h"
#include "settings/PluginSettings.h"
#include "settings/ServerSizeLimit.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QTime>

// "Send Mail": the message is exported, built and delivered while the progress window follows
// the delivery. Everything but the window is the message pipeline and the delivery core that
// mailvane-send uses as well.

namespace mv {

namespace {

const QString kInvalidSettings = QStringLiteral("Invalid settings");

// The status bar's panel that says what the last send did; made on the first send.
QLabel* sendResultPanel(QStatusBar* bar)
{
    auto* panel = bar->findChild<QLabel*>(QStringLiteral("sbInfoPanel1"));
    if (!panel) {
        panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbInfoPanel1"));
        bar->addWidget(panel, 1);
    }
    return panel;
}

// The editor's page as the body element's attributes: the page colour (none when the page has
// none), the page picture and the four margins in pixels.
QString bodyStartTag(const QTextDocument& document)
{
    const QTextFrameFormat page = document.rootFrame()->frameFormat();
    QString tag = QStringLiteral("<body");
    if (const QColor colour = documentPageBackground(document).colour; colour.isValid())
        tag += QStringLiteral(" bgcolor=") + colour.name();
    const QString picture = page.stringProperty(QTextFormat::BackgroundImageUrl);
    if (!picture.isEmpty())
        tag += QStringLiteral(" background=\"%1\"").arg(picture.toHtmlEscaped());
    tag += QStringLiteral(" leftmargin=%1 topmargin=%2 rightmargin=%3 bottommargin=%4>")
               .arg(qRound(page.leftMargin()))
               .arg(qRound(page.topMargin()))
               .arg(qRound(page.rightMargin()))
               .arg(qRound(page.bottomMargin()));
    return tag;
}

// The content's lines end with CR LF like the frame's; it neither starts nor ends with a blank
// line of its own.
QString contentLines(QString content)
{
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (content.startsWith(u'\n'))
        content.remove(0, 1);
    while (content.endsWith(u'\n'))
        content.chop(1);
    return content.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

} // namespace

// The body as the recipient gets it, before its pictures are pointed at their parts: the frame
// lines around the editor's content, pictures still named as the document names them.
QString ComposerWindow::messageHtml() const
{
    const QTextDocument& document = *m_editor->document();
    const QStringList lines{
        QStringLiteral("<html><head><title>Message</title>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"),
        QStringLiteral("</head>"),
        bodyStartTag(document),
        contentLines(documentContentHtml(document)),
        QStringLiteral("</body></html>"),
    };
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

// Writes "message.htm" into the working folder. Every picture the body shows that is a placed
// photo (by its full path) or a picture of the design last applied (by its entry, relative to
// the working folder) becomes "cid:" and its part's identifier; each is one part however often
// it is shown, and a placed picture the body no longer shows is not sent. A reference to any
// other local file (a page picture, a picture without a file) cannot reach the recipient and is
// taken out, so that the received mail holds no broken picture. Photos come first, so that a
// bare file name, as a design is expanded with, names a photo before a design picture.
Result<MessageBody> ComposerWindow::exportMessageBody()
{
    MessageBodyInput input;
    input.html = messageHtml();
    input.workingFolder = m_folders.WorkingFolder;
    for (const QString& file : std::as_const(m_placedFiles))
        input.pictures.append({file, {}, {}});
    for (const QString& entry : std::as_const(m_templateFiles))
        input.pictures.append({packageEntryPath(entry), {}, {}});
    // A page picture the user chose (the editor's background command names it by its path)
    // travels like a placed photo, so the recipient sees the page as the editor shows it.
    if (const QString page = documentPageBackground(*m_editor->document()).picture;
        QDir::isAbsolutePath(page))
        input.pictures.append({page, {}, {}});
    input.matchFileNames = true;
    return writeMessageBody(input);
}

// The order of a send: a usable account (the settings dialog first), the recipients, then the
// body, the transport and the message, and the delivery in the progress window. A failure of a
// step is shown and ends the send; a success is told in the status bar ("Sent to ... at 14:02"),
// and the composer stays as it is.
void ComposerWindow::sendMail()
{
    if (m_progressWindow || m_folders.WorkingFolder.isEmpty())
        return;
    // What an earlier send did no longer describes this one.
    sendResultPanel(m_statusBar)->clear();
    if (!mailSettingsComplete(m_mailSettings)) {
        editMailSettings();
        if (!mailSettingsComplete(m_mailSettings)) {
            showSendError(kInvalidSettings);
            return;
        }
    }
    const QString to = m_toField->currentText();
    const QString cc = m_ccField->currentText();
    if (const QString refused = checkMailRecipients(to, cc); !refused.isEmpty()) {
        showSendError(refused);
        return;
    }
    const Result<MessageBody> body = exportMessageBody();
    if (!body) {
        showSendError(body.error());
        return;
    }
    m_transport.options = transportOptionsFrom(readDeliverySettings(*m_settingsStore));
    // Kept until the delivery ends: a password still in the store's cipher-text form moves into
    // the keyring once a logon with it worked.
    QString logonPassword;
    const ScopedWipe wipeLogonPassword(logonPassword);
    // Again before a second delivery (after the photos were made to fit).
    const auto prepareLogon = [&] {
        // Decrypted just before the logon; the transport wipes its copy after the delivery.
        MailSettings account = m_mailSettings;
        readStoredPasswords(*m_settingsStore, account);
        configureTransport(m_transport, account);
        // A server whose profile signs in with OAuth2 takes the sign-in's access tokens.
        m_transport.accessToken = accountAccessTokens(
            *m_settingsStore,
            signInOfServer(m_serverCatalogue.build(m_folders.ModuleFolder, m_folders.WorkingFolder),
                           account.SMTPServer));
        const QString& used = account.UseSpecSMTP ? account.SMTPPassword : account.Password;
        logonPassword = QString(used.constData(), used.size()); // its own buffer
        forgetPasswords(account);
    };
    prepareLogon();

    MailMessageInput input;
    input.fromName = m_mailSettings.FromName;
    input.fromAddress = m_mailSettings.UserName;
    input.to = to;
    input.cc = cc;
    input.subject = m_subjectField->currentText();
    input.bodyFile = body->file;
    input.pictures = body->pictures;
    Result<MailMessage> built = buildMailMessage(input);
    if (!built.ok()) {
        showSendError(built.error());
        return;
    }
    // Over the limit known before connecting: the user may have the photos made smaller.
    if (const qint64 limit = messageSizeLimit(); limit > 0 && built.value().size() > limit) {
        if (fitPhotosToLimit(limit, input, built) == FitAnswer::Failed)
            return;
    }
    Status result = deliverWithProgress(built.value());
    rememberSizeLimit();
    // A server that announced a smaller limit refused the message before its upload.
    if (!result && !result.cancelled() && m_transport.serverSizeLimit > 0 &&
        built.value().size() > m_transport.serverSizeLimit) {
        switch (fitPhotosToLimit(m_transport.serverSizeLimit, input, built)) {
        case FitAnswer::Failed:
            return;
        case FitAnswer::Fitted:
            prepareLogon();
            result = deliverWithProgress(built.value());
            rememberSizeLimit();
            break;
        case FitAnswer::Declined:
            break;
        }
    }
    for (const QString& error : result.failure().messages())
        showSendError(error);
    if (result) {
        m_sentDocument = m_editor->document()->toHtml();
        // The message is out: its draft goes.
        saveDraft();
        keepLogonPasswordInKeyring(*m_settingsStore, m_mailSettings, logonPassword);
        sendResultPanel(m_statusBar)->setText(SentText::text(to, cc, QTime::currentTime()));
    }
}

// The SIZE limit the server announced is kept for the status bar and the next send.
void ComposerWindow::rememberSizeLimit()
{
    if (m_transport.serverSizeLimit < 0 || !m_settingsStore)
        return;
    try {
        storeServerSizeLimit(*m_settingsStore, m_transport.host, m_transport.port,
                             m_transport.serverSizeLimit);
    } catch (const std::exception& error) {
        qWarning("The server's size limit is not kept: %s", error.what());
    }
    m_messageSizeLimit = -1;
    updateMessageSize();
}

// The limit the status bar shows the message size against.
qint64 ComposerWindow::messageSizeLimit()
{
    const QString server =
        QStringLiteral("%1:%2").arg(m_mailSettings.SMTPServer).arg(m_mailSettings.SMTPPort);
    if (m_messageSizeLimit < 0 || server != m_messageSizeLimitServer) {
        m_messageSizeLimitServer = server;
        m_messageSizeLimit =
            m_settingsStore
                ? mv::messageSizeLimit(
                      *m_settingsStore,
                      m_serverCatalogue.build(m_folders.ModuleFolder, m_folders.WorkingFolder),
                      m_mailSettings.SMTPServer, m_mailSettings.SMTPPort)
                : 0;
    }
    return m_messageSizeLimit;
}

Status ComposerWindow::deliverWithProgress(MailMessage& message)
{
    SendProgressDialog progress(this);
    m_progressWindow = &progress;
    const auto forget = qScopeGuard([this] { m_progressWindow = nullptr; });
    // Runs on the progress window's delivery thread; the composer waits in that window's
    // modal loop and touches neither the transport nor the message meanwhile.
    return progress.run([this, &message](DeliveryObserver& observer) {
        return deliverMessage(m_transport, message, observer);
    });
}

// An error box with OK. A carriage return in a text is a line break of the box.
void ComposerWindow::showSendError(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Mailvane"), shown, QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("SendErrorBox"));
    // Errors quote the server's replies.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace mv
