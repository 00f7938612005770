#include "composer/MessageSender.h"

#include "composer/AddressFields.h"
#include "composer/PlacedPictures.h"
#include "composer/SenderFacts.h"
#include "editor/MessageEditor.h"
#include "editor/ShownPictures.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "hostlink/HostItemList.h"
#include "hostlink/HostStringList.h"
#include "hostlink/ModalLoop.h"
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
#include "mail/smtp/SmtpTransport.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/profiles/MessageSizeLimit.h"
#include "mailsettings/profiles/ServerSignIn.h"
#include "photos/core/FitPlan.h"
#include "platform/WipeSecret.h"
#include "settings/DeliverySettings.h"
#include "settings/ServerSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTime>

#include <mutex>

namespace mv {

namespace {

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

// The placed picture's name in the document changes to the scaled copy; what the editor shows
// stays (the copy is the same picture, smaller).
void renamePicture(QTextDocument& document, const QString& from, const QString& to)
{
    const QVariant shown = document.resource(QTextDocument::ImageResource, QUrl(from));
    if (shown.isValid())
        document.addResource(QTextDocument::ImageResource, QUrl(to), shown);
    for (const ShownPicture& picture : shownPictures(document)) {
        if (picture.name != from)
            continue;
        QTextCursor cursor(&document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        QTextImageFormat renamed = cursor.charFormat().toImageFormat();
        renamed.setName(to);
        cursor.setCharFormat(renamed);
    }
}

// The copy is one photo's: quick, and not to be cancelled half-way.
void noProgress(void*, int32_t, void*, uint8_t* cancel)
{
    if (cancel)
        *cancel = 0;
}

} // namespace

MessageSender::MessageSender(QWidget* window, MessageEditor* editor, PlacedPictures* placed,
                             AddressFields* addresses, const PluginFolders* folders,
                             const QStringList* templateFiles)
    : QObject(window), m_window(window), m_editor(editor), m_placed(placed), m_addresses(addresses),
      m_folders(folders), m_templateFiles(templateFiles),
      m_transport(std::make_unique<SmtpTransport>())
{
}

MessageSender::~MessageSender() = default;

void MessageSender::open(SettingsManager* store)
{
    m_store = store;
    readMailSettings(*m_store, m_account);
    forgetPasswords(m_account);
}

void MessageSender::useAccount(MailSettings account)
{
    if (m_store)
        writeMailSettings(*m_store, account);
    forgetPasswords(account);
    m_account = account;
    m_sizeLimit = -1;
    emit sizeLimitChanged();
}

// What the dialog's OK stores is in the record and the store before it closes, so its result is
// not needed.
void MessageSender::editSettings()
{
    if (!m_store) // the creation failed before the store was open
        return;
    const QList<MailServerItem>& servers =
        m_serverCatalogue.build(m_folders->ModuleFolder, m_folders->WorkingFolder);
    // The dialog shows and compares the stored passwords; they are decrypted for it alone.
    MailSettings edited = m_account;
    readStoredPasswords(*m_store, edited);
    {
        MailSettingsDialog dialog(*m_store, edited, servers, m_window);
        runModal(&dialog);
    }
    // The composer has the keyboard again, as after the resize dialog.
    if (m_window->isVisible())
        m_window->activateWindow();
    m_account = edited;
    m_sizeLimit = -1; // another server, perhaps
    emit sizeLimitChanged();
    // An applied design shows the account as it is now, before anything is sent.
    if (SenderFacts* senderFacts = SenderFacts::of(m_editor->document()))
        senderFacts->update(m_account.FromName, m_account.UserName);
    // The record's copies go first: a buffer still shared with the other copy is only let go.
    forgetPasswords(m_account);
    forgetPasswords(edited);
}

void MessageSender::releaseServerList()
{
    m_serverCatalogue.clear();
}

// The body as the recipient gets it, before its pictures are pointed at their parts: the frame
// lines around the editor's content, pictures still named as the document names them.
QString MessageSender::messageHtml() const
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

// Every picture the body shows that is a placed photo (by its full path) or a picture of the
// design last applied (by its entry, relative to the working folder) becomes "cid:" and its
// part's identifier; each is one part however often it is shown, and a placed picture the body
// no longer shows is not sent. A reference to any other local file (a page picture, a picture
// without a file) cannot reach the recipient and is taken out, so that the received mail holds
// no broken picture. Photos come first, so that a bare file name, as a design is expanded with,
// names a photo before a design picture.
Result<MessageBody> MessageSender::exportMessageBody()
{
    MessageBodyInput input;
    input.html = messageHtml();
    input.workingFolder = m_folders->WorkingFolder;
    for (const QString& file : m_placed->files())
        input.pictures.append({file, {}, {}});
    for (const QString& entry : *m_templateFiles)
        input.pictures.append({packageEntryPath(entry), {}, {}});
    // A page picture the user chose (the editor's background command names it by its path)
    // travels like a placed photo, so the recipient sees the page as the editor shows it.
    if (const QString page = documentPageBackground(*m_editor->document()).picture;
        QDir::isAbsolutePath(page))
        input.pictures.append({page, {}, {}});
    input.matchFileNames = true;
    return writeMessageBody(input);
}

// A success is told through sent() ("Sent to ... at 14:02"), and the composer stays as it is.
void MessageSender::send()
{
    if (m_progressWindow || m_folders->WorkingFolder.isEmpty())
        return;
    emit sendStarted();
    if (!mailSettingsComplete(m_account)) {
        editSettings();
        if (!mailSettingsComplete(m_account)) {
            showError(tr("Invalid settings"));
            return;
        }
    }
    const QString to = m_addresses->to();
    const QString cc = m_addresses->cc();
    if (const QString refused = m_addresses->recipientsRefusal(); !refused.isEmpty()) {
        showError(refused);
        return;
    }
    const Result<MessageBody> body = exportMessageBody();
    if (!body) {
        showError(body.error());
        return;
    }
    m_transport->options = transportOptionsFrom(readDeliverySettings(*m_store));
    // Kept until the delivery ends: a password still in the store's cipher-text form moves into
    // the keyring once a logon with it worked.
    QString logonPassword;
    const ScopedWipe wipeLogonPassword(logonPassword);
    // Again before a second delivery (after the photos were made to fit).
    const auto prepareLogon = [&] {
        // Decrypted just before the logon; the transport wipes its copy after the delivery.
        MailSettings account = m_account;
        readStoredPasswords(*m_store, account);
        configureTransport(*m_transport, account);
        // A server whose profile signs in with OAuth2 takes the sign-in's access tokens.
        m_transport->accessToken = accountAccessTokens(
            *m_store, signInOfServer(m_serverCatalogue.build(m_folders->ModuleFolder,
                                                             m_folders->WorkingFolder),
                                     account.SMTPServer));
        const QString& used = account.UseSpecSMTP ? account.SMTPPassword : account.Password;
        logonPassword = QString(used.constData(), used.size()); // its own buffer
        forgetPasswords(account);
    };
    prepareLogon();

    MailMessageInput input;
    input.fromName = m_account.FromName;
    input.fromAddress = m_account.UserName;
    input.to = to;
    input.cc = cc;
    input.subject = m_addresses->subject();
    input.bodyFile = body->file;
    input.pictures = body->pictures;
    Result<MailMessage> built = buildMailMessage(input);
    if (!built.ok()) {
        showError(built.error());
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
    if (const qint64 serverLimit = m_transport->serverSizeLimit;
        !result && !result.cancelled() && serverLimit > 0 && built.value().size() > serverLimit) {
        switch (fitPhotosToLimit(serverLimit, input, built)) {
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
    if (!result) {
        for (const QString& error : result.failure().messages())
            showError(error);
        return;
    }
    emit sent(SentText::text(to, cc, QTime::currentTime()));
    keepLogonPasswordInKeyring(*m_store, m_account, logonPassword);
}

// The SIZE limit the server announced is kept for the status bar and the next send.
void MessageSender::rememberSizeLimit()
{
    if (m_transport->serverSizeLimit < 0 || !m_store)
        return;
    try {
        storeServerSizeLimit(*m_store, m_transport->host, m_transport->port,
                             m_transport->serverSizeLimit);
    } catch (const std::exception& error) {
        qWarning("The server's size limit is not kept: %s", error.what());
    }
    m_sizeLimit = -1;
    emit sizeLimitChanged();
}

qint64 MessageSender::messageSizeLimit()
{
    const QString server =
        QStringLiteral("%1:%2").arg(m_account.SMTPServer).arg(m_account.SMTPPort);
    if (m_sizeLimit < 0 || server != m_sizeLimitServer) {
        m_sizeLimitServer = server;
        m_sizeLimit = m_store
                          ? mv::messageSizeLimit(*m_store,
                                                 m_serverCatalogue.build(m_folders->ModuleFolder,
                                                                         m_folders->WorkingFolder),
                                                 m_account.SMTPServer, m_account.SMTPPort)
                          : 0;
    }
    return m_sizeLimit;
}

Status MessageSender::deliverWithProgress(MailMessage& message)
{
    SendProgressDialog progress(m_window);
    m_progressWindow = &progress;
    const auto forget = qScopeGuard([this] { m_progressWindow = nullptr; });
    // Runs on the progress window's delivery thread; the composer waits in that window's
    // modal loop and touches neither the transport nor the message meanwhile.
    return progress.run([this, &message](DeliveryObserver& observer) {
        return deliverMessage(*m_transport, message, observer);
    });
}

// One question, and on Yes the placed photos go smaller through the host's scaling service (the
// largest first, then the quality, as FitPlan says) until the message fits.
MessageSender::FitAnswer MessageSender::fitPhotosToLimit(qint64 limit, MailMessageInput& input,
                                                         Result<MailMessage>& built)
{
    const MvCopyListToTempFn copyList = hostApi().CopyListToTemp;
    // Only photos of the host's can go through its scaling service.
    QList<FitPhoto> photos;
    QList<qsizetype> placedIndex;
    qint64 photoWireBytes = 0;
    const QStringList& files = m_placed->files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        if (m_placed->hostItemIds()[i] < 0 || !QFileInfo(file).isFile())
            continue;
        photos.append({file, QImageReader(file).size(), QFileInfo(file).size()});
        placedIndex.append(i);
        photoWireBytes += wireBytes(photos.last().bytes);
    }
    if (!copyList && !hostApi().CopyListToTemp2)
        return FitAnswer::Declined;
    const qint64 other = std::max<qint64>(0, built.value().size() - photoWireBytes);
    FitPlan plan = planToFit(photos, other, limit);
    if (plan.steps.isEmpty())
        return FitAnswer::Declined;

    const double megabytes = double(plan.estimatedWireBytes) / (1024.0 * 1024.0);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Mailvane"),
                    tr("Make the photos smaller to fit (about %1 MB)?")
                        .arg(QLocale().toString(megabytes, 'f', 1)),
                    QMessageBox::Yes | QMessageBox::No, m_window);
    box.setObjectName(QStringLiteral("FitQuestion"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes)
        return FitAnswer::Declined;

    // A plan is an estimate: one that came out too large is made again for a limit smaller by
    // as much, from the photos as the user placed them.
    const QList<FitPhoto> originals = photos;
    qint64 target = limit;
    for (int round = 0; round < 4; ++round) {
        for (const FitStep& step : std::as_const(plan.steps)) {
            for (qsizetype p = 0; p < originals.size(); ++p) {
                if (originals[p].file == step.file &&
                    !scalePlacedPhoto(placedIndex[p], step.longEdge, step.quality)) {
                    showError(tr("The photos could not be made smaller."));
                    return FitAnswer::Failed;
                }
            }
        }
        const Result<MessageBody> body = exportMessageBody();
        if (!body) {
            showError(body.error());
            return FitAnswer::Failed;
        }
        input.bodyFile = body->file;
        input.pictures = body->pictures;
        built = buildMailMessage(input);
        if (!built.ok()) {
            showError(built.error());
            return FitAnswer::Failed;
        }
        if (built.value().size() <= limit || !plan.fits)
            break;
        target = target * limit / std::max<qint64>(1, built.value().size()) - 1;
        plan = planToFit(originals, other, target);
    }
    return FitAnswer::Fitted;
}

// The host scales the placed photo's item into the working folder (a new file beside the
// others); the message and the document take the copy in its place.
bool MessageSender::scalePlacedPhoto(qsizetype index, int longEdge, int quality)
{
    HostItemRecord record{};
    record.id = m_placed->hostItemIds()[index];
    HostItemList items;
    items.add(&record);
    HostStringList outputs;
    bool copied = false;
    {
        std::lock_guard lock(HostCallLock);
        const QByteArray folder = QFile::encodeName(m_folders->WorkingFolder);
        // As Optimize's copies: where the photos were taken only when the user keeps it. A host
        // without the flags decides itself.
        if (const MvCopyListToTemp2Fn copyWithFlags = hostApi().CopyListToTemp2)
            copied = copyWithFlags(items.c(), folder.constData(), longEdge, longEdge, quality,
                                   &noProgress, nullptr, outputs.c(),
                                   keepsLocation() ? MV_COPY_KEEP_LOCATION : 0) != 0;
        else
            copied = hostApi().CopyListToTemp(items.c(), folder.constData(), longEdge, longEdge,
                                              quality, &noProgress, nullptr, outputs.c()) != 0;
    }
    if (!copied || outputs.count() < 1)
        return false;
    const QString copy = QFile::decodeName(outputs.at(0).c_str());
    if (!QFileInfo(copy).isFile())
        return false;
    renamePicture(*m_editor->document(), m_placed->files()[index], copy);
    m_placed->replaceFile(index, copy);
    return true;
}

// "Keep location" as the user last chose it in the resize dialog.
bool MessageSender::keepsLocation() const
{
    if (!m_store)
        return false;
    try {
        return m_store->readParameter(QLatin1String(param::kKeepLocation), Variant(false))
            .toBoolean();
    } catch (const std::exception&) {
        return false;
    }
}

// An error box with OK. A carriage return in a text is a line break of the box.
void MessageSender::showError(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Mailvane"), shown, QMessageBox::Ok,
                    m_window);
    box.setObjectName(QStringLiteral("SendErrorBox"));
    // Errors quote the server's replies.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace mv
