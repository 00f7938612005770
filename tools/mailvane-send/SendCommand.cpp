#include "tools/mailvane-send/SendCommand.h"

#include "mail/body/MessageBody.h"
#include "mail/mime/BuildMailMessage.h"
#include "mail/oauth2/AccountSignIn.h"
#include "mail/oauth2/OAuth2Text.h"
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliverMessage.h"
#include "mail/smtp/DeliveryErrorMessage.h"
#include "mail/smtp/MailSettingsComplete.h"
#include "mail/smtp/PrintableText.h"
#include "mail/smtp/SentText.h"
#include "mailsettings/profiles/MessageSizeLimit.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "mailsettings/profiles/ServerSignIn.h"
#include "photos/core/FitPlan.h"
#include "platform/WipeSecret.h"
#include "settings/DeliverySettings.h"
#include "settings/PluginSettings.h"
#include "settings/SecretStore.h"
#include "settings/ServerSizeLimit.h"
#include "templates/TemplateCatalogue.h"
#include "tools/mailvane-send/MessageHtml.h"
#include "tools/mailvane-send/PhotoPreparation.h"
#include "tools/mailvane-send/SendOptions.h"
#include "tools/mailvane-send/TerminalProgress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

namespace mv {

namespace {

QString workingFolderFailure(const QString& why)
{
    return QCoreApplication::translate("mv::SendCommand", "Cannot create a working folder: %1")
        .arg(why);
}

const char* const kIncompleteSettingsHint = QT_TRANSLATE_NOOP(
    "mv::SendCommand",
    "The account needs a server, a port and a logon name; set them with mailvane-config:\n"
    "  mailvane-config set General.SMTPServer smtp.example.org\n"
    "  mailvane-config set General.SMTPPort 587\n"
    "  mailvane-config set General.UserName ann@example.org\n"
    "  mailvane-config set-password General.Password\n");

const char* const kNoSenderHint =
    QT_TRANSLATE_NOOP("mv::SendCommand", "Set it with mailvane-config:\n"
                                         "  mailvane-config set General.UserName ann@example.org\n"
                                         "  mailvane-config set General.FromName \"Ann Lee\"\n");

const char* const kPlainTextLogonHint = QT_TRANSLATE_NOOP(
    "mv::SendCommand", "Choose TLS with mailvane-config (2: STARTTLS, 1: TLS at connect):\n"
                       "  mailvane-config set General.SecureConnectionType 2\n"
                       "or, on a network you trust, allow the password in the clear:\n"
                       "  mailvane-config set Delivery.AllowPlainTextLogon true\n");

// One run: what the steps share.
class SendRun
{
  public:
    explicit SendRun(const SendEnvironment& environment) : m_env(environment) {}

    ~SendRun()
    {
        wipeSecret(m_settings.Password);
        wipeSecret(m_settings.SMTPPassword);
        // Removed while a second signal would still remove it too; only then forgotten.
        if (m_folder) {
            m_folder.reset();
            if (m_env.workingFolder)
                m_env.workingFolder(QString());
        }
    }

    ExitStatus run(const QStringList& arguments)
    {
        const Result<ParsedSendOptions> read = parseSendOptions(arguments);
        if (!read) {
            print(read.error());
            hint(QT_TRANSLATE_NOOP("mv::SendCommand", "Try 'mailvane-send --help'.\n"));
            return ExitStatus::WrongCommandLine;
        }
        const ParsedSendOptions& parsed = read.value();
        if (parsed.help) {
            std::fputs(sendUsage().toUtf8().constData(), m_env.out);
            return ExitStatus::Done;
        }
        if (parsed.listTemplates) {
            listTemplates();
            return ExitStatus::Done;
        }
        m_options = parsed.options;
        try {
            if (!checkRecipients())
                return ExitStatus::Failed;
            if (!findTemplate())
                return ExitStatus::WrongCommandLine;
            return readSettings() && checkPhotos() && prepare() ? finish() : ExitStatus::Failed;
        } catch (const std::exception& error) { // the settings store's errors
            print(QString::fromUtf8(error.what()));
            return ExitStatus::Failed;
        }
    }

  private:
    // A user-facing text; its carriage returns (line breaks of a message box) end lines here,
    // and nothing else in it can reach the terminal as a control character.
    void print(const QString& text)
    {
        QStringList lines = text.split(QLatin1Char('\r'));
        for (QString& line : lines)
            line = printableText(line);
        std::fprintf(m_env.err, "mailvane-send: %s\n", lines.join(u'\n').toUtf8().constData());
    }

    // Lines that tell what to do next, under a message, in the user's language.
    void hint(const char* text)
    {
        std::fputs(QCoreApplication::translate("mv::SendCommand", text).toUtf8().constData(),
                   m_env.err);
    }

    bool cancelled() const { return m_env.cancelled && m_env.cancelled(); }

    // The recipients first, before any work, with BuildMailMessage's own check.
    bool checkRecipients()
    {
        const QString refused = checkMailRecipients(m_options.to, m_options.cc);
        if (refused.isEmpty())
            return true;
        print(refused);
        return false;
    }

    QList<TemplateItem> templateList(QList<LeftOutTemplate>* leftOut) const
    {
        TemplateFolders folders{QString(), lettersFolder()};
        if (!m_env.pluginFolder.isEmpty())
            folders.templates = templatesFolder(m_env.pluginFolder);
        return buildTemplateCatalogue(folders, leftOut);
    }

    // One line per entry of the composer's template list: its name and, after a tab, its file.
    // The candidates left out are named on standard error, each with why.
    void listTemplates()
    {
        QList<LeftOutTemplate> leftOut;
        const QList<TemplateItem> list = templateList(&leftOut);
        for (const LeftOutTemplate& left : std::as_const(leftOut))
            print(leftOutTemplateText(left));
        for (const TemplateItem& item : list) {
            QString line = printableText(item.displayName);
            if (!item.isBlank())
                line += u'\t' + printableText(item.packagePath);
            std::fprintf(m_env.out, "%s\n", line.toUtf8().constData());
        }
    }

    // The template by its name in the list: the first of that name, or else the first of that
    // name in other letter case. None: "Blank".
    bool findTemplate()
    {
        const QString& name = m_options.templateName;
        if (name.isEmpty())
            return true;
        QList<LeftOutTemplate> leftOut; // --list-templates tells about these
        const QList<TemplateItem> list = templateList(&leftOut);
        QList<TemplateItem> named;
        for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (const TemplateItem& item : list)
                if (item.displayName.compare(name, cs) == 0)
                    named.append(item);
            if (!named.isEmpty())
                break;
        }
        if (named.isEmpty()) {
            print(QCoreApplication::translate("mv::SendCommand",
                                              "There is no template \"%1\"; mailvane-send "
                                              "--list-templates lists them.")
                      .arg(name));
            return false;
        }
        m_design = named.first();
        if (named.size() > 1)
            print(QCoreApplication::translate("mv::SendCommand",
                                              "%1 templates are named \"%2\"; using %3")
                      .arg(named.size())
                      .arg(m_design.displayName, m_design.packagePath));
        return true;
    }

    bool readSettings()
    {
        const std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
        openPluginStore(*store);
        readMailSettings(*store, m_settings);
        if (sending())
            readStoredPasswords(*store, m_settings); // where they live: the keyring, else the store
        m_transport.options = transportOptionsFrom(readDeliverySettings(*store));
        if (sending() && !mailSettingsComplete(m_settings)) {
            print(QCoreApplication::translate("mv::SendCommand", "Invalid settings"));
            hint(kIncompleteSettingsHint);
            return false;
        }
        // A message to look at may go without a sender, but not without a word about it.
        if (!sending() && m_settings.UserName.trimmed().isEmpty()) {
            print(QCoreApplication::translate("mv::SendCommand",
                                              "No sender address is set: the message is "
                                              "written with an empty From line."));
            hint(kNoSenderHint);
        }
        return true;
    }

    bool checkPhotos()
    {
        for (const QString& photo : m_options.photos) {
            if (const QString error = checkPhotoFile(photo); !error.isEmpty()) {
                print(error);
                return false;
            }
        }
        return true;
    }

    bool prepare()
    {
        // QTemporaryDir makes its folder with mode 0700 and removes it with everything in it.
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                   QStringLiteral("/mailvane-send-XXXXXX"));
        if (!m_folder->isValid()) {
            print(workingFolderFailure(m_folder->errorString()));
            return false;
        }
        if (m_env.workingFolder)
            m_env.workingFolder(m_folder->path());
        PhotoMode mode;
        mode.asIs = m_options.asIs;
        mode.box = m_options.size;
        mode.quality = m_options.quality;
        mode.keepLocation = m_options.keepLocation;
        Result<QList<PlacedPicture>> pictures =
            preparePhotos(m_options.photos, m_folder->path(), mode, [this] { return cancelled(); });
        if (!pictures)
            return failed(pictures.failure());
        m_pictures = pictures.value();
        const Result<MessageBody> body = writeBody(m_pictures);
        if (!body)
            return failed(body.failure());
        warnAbout(*body, m_pictures);
        return build(*body);
    }

    // --fit: the photos again, smaller, as planned for the limit (FitPlan.h), until the message
    // as built keeps it; a plan is an estimate, so one that came out too large is made again for
    // a limit smaller by as much. Photos the plan leaves alone stay as they were prepared.
    bool fitTo(qint64 limit)
    {
        QList<FitPhoto> photos;
        qint64 photoWireBytes = 0;
        for (qsizetype i = 0; i < m_options.photos.size() && i < m_pictures.size(); ++i) {
            const QString& photo = m_options.photos[i];
            photos.append({photo, QImageReader(photo).size(), QFileInfo(photo).size()});
            photoWireBytes += wireBytes(QFileInfo(pictureFile(m_pictures[i])).size());
        }
        const qint64 other = std::max<qint64>(0, m_message.size() - photoWireBytes);
        qint64 target = limit;
        for (int round = 0; round < 4 && m_message.size() > limit; ++round) {
            const FitPlan plan = planToFit(photos, other, target);
            for (const FitStep& step : plan.steps) {
                for (qsizetype i = 0; i < photos.size(); ++i)
                    if (photos[i].file == step.file && !rescale(i, step))
                        return false;
            }
            const Result<MessageBody> body = writeBody(m_pictures);
            if (!body)
                return failed(body.failure());
            if (!build(*body))
                return false;
            if (!plan.fits)
                break;
            target = target * limit / std::max<qint64>(1, m_message.size()) - 1;
        }
        return true;
    }

    QString pictureFile(const PlacedPicture& picture) const
    {
        return QDir::isAbsolutePath(picture.file) ? picture.file : m_folder->filePath(picture.file);
    }

    bool rescale(qsizetype index, const FitStep& step)
    {
        const QString folder = m_folder->filePath(QStringLiteral("fit-%1").arg(++m_fitCopies));
        if (!QDir().mkpath(folder))
            return failed(Failure{workingFolderFailure(folder), {}});
        PhotoMode mode;
        mode.asIs = false;
        mode.box = QSize(step.longEdge, step.longEdge);
        mode.quality = step.quality;
        mode.keepLocation = m_options.keepLocation;
        Result<QList<PlacedPicture>> scaled =
            preparePhotos({m_options.photos[index]}, folder, mode, [this] { return cancelled(); });
        if (!scaled)
            return failed(scaled.failure());
        m_pictures[index] = scaled.value().value(0);
        return true;
    }

    bool failed(const Failure& failure)
    {
        print(failure.isCancelled() ? QCoreApplication::translate("mv::SendCommand", "Cancelled")
                                    : failure.message);
        return false;
    }

    Result<MessageBody> writeBody(QList<PlacedPicture>& pictures)
    {
        MessageHtmlInput htmlInput;
        htmlInput.workingFolder = m_folder->path();
        htmlInput.htmlFile = m_options.htmlFile;
        htmlInput.design = m_design;
        htmlInput.photos = m_options.photos;
        htmlInput.fromName = m_settings.FromName;
        htmlInput.fromAddress = m_settings.UserName;
        const Result<QString> html = messageHtml(htmlInput, pictures);
        if (!html)
            return html.failure();
        MessageBodyInput input;
        input.html = *html;
        input.workingFolder = m_folder->path();
        input.pictures = pictures;
        input.matchFileNames = !m_options.htmlFile.isEmpty();
        return writeMessageBody(input);
    }

    // Nothing is sent that the recipient would not see; the user hears what was left out.
    void warnAbout(const MessageBody& body, const QList<PlacedPicture>& pictures)
    {
        for (const qsizetype index : body.notShown) {
            // The design's own files that it does not show are no concern of the user's.
            if (index >= m_options.photos.size())
                continue;
            print(QCoreApplication::translate("mv::SendCommand",
                                              "%1 is not shown in the HTML body and is not sent")
                      .arg(m_options.photos.value(index, pictures.value(index).file)));
        }
        for (const QString& reference : body.removed)
            print(QCoreApplication::translate("mv::SendCommand",
                                              "the HTML body shows %1, which is not one of the "
                                              "photos (or not a JPEG, GIF or PNG picture); it is "
                                              "taken out")
                      .arg(reference));
    }

    bool build(const MessageBody& body)
    {
        MailMessageInput input;
        input.fromName = m_settings.FromName;
        input.fromAddress = m_settings.UserName;
        input.to = m_options.to;
        input.cc = m_options.cc;
        input.subject = m_options.subject;
        input.bodyFile = body.file;
        input.pictures = body.pictures;
        Result<MailMessage> built = buildMailMessage(input);
        if (!built)
            return failed(built.failure());
        m_message = std::move(built).value();
        return true;
    }

    ExitStatus finish() { return sending() ? send() : writeDryRun(); }

    bool sending() const { return m_options.dryRunFile.isEmpty(); }

    ExitStatus writeDryRun()
    {
        const Status written =
            m_options.dryRunFile == u"-" ? writeToStandardOutput() : writeToFile();
        if (!written)
            print(cancelled() ? QCoreApplication::translate("mv::SendCommand", "Cancelled")
                              : written.error());
        return written ? ExitStatus::Done : ExitStatus::Failed;
    }

    // The message into the device, chunk by chunk, stopping at Ctrl-C (a failure without a
    // message).
    Status writeMessage(QIODevice& device)
    {
        QString deviceError;
        const auto sink = [&](const char* data, qsizetype size) {
            if (cancelled())
                return false;
            if (device.write(data, size) == size)
                return true;
            deviceError = device.errorString();
            return false;
        };
        const Status written = m_message.writeTo(sink, MessageWriteMode::Plain);
        if (written || !written.error().isEmpty())
            return written;
        return Failure{deviceError, {}};
    }

    Status writeToStandardOutput()
    {
        QFile out;
        if (!out.open(m_env.out, QIODevice::WriteOnly))
            return Failure{QCoreApplication::translate("mv::SendCommand",
                                                       "Cannot write to standard output: %1")
                               .arg(out.errorString()),
                           {}};
        const Status written = writeMessage(out);
        if (written || written.error().isEmpty())
            return written;
        return Failure{
            QCoreApplication::translate("mv::SendCommand", "Cannot write to standard output: %1")
                .arg(written.error()),
            {}};
    }

    // The file appears complete or not at all.
    Status writeToFile()
    {
        QSaveFile out(m_options.dryRunFile);
        Status written = Failure{};
        if (out.open(QIODevice::WriteOnly)) {
            written = writeMessage(out);
            if (written && out.commit())
                return {};
        }
        const QString error = written.error();
        if (error.isEmpty() && out.errorString().isEmpty())
            return Failure{};
        return Failure{
            QCoreApplication::translate("mv::SendCommand", "Cannot write %1: %2")
                .arg(m_options.dryRunFile, out.errorString().isEmpty() ? error : out.errorString()),
            {}};
    }

    // A server whose profile signs in with OAuth2 takes the access tokens of the sign-in stored
    // for it, renewed as they run out. No browser can be opened here: without a stored sign-in
    // (where the server takes no password) the user is sent to the mail settings.
    bool useStoredSignIn(SettingsManager& store)
    {
        QList<LeftOutPackage> leftOut; // a package left out offers no sign-in; nothing to say
        m_servers = buildServerCatalogue(m_env.pluginFolder, m_folder->path(), &leftOut);
        const std::optional<OAuth2Provider> provider =
            signInOfServer(m_servers, m_settings.SMTPServer);
        if (provider && !provider->passwordsAccepted) {
            const Result<QString> stored =
                openSecretStore(store)->read(provider->refreshTokenName());
            if (!stored)
                return failed(stored.failure());
            if (stored.value().isEmpty())
                return failed(Failure{OAuth2Text::notSignedIn(provider->signInWith), {}});
        }
        m_transport.accessToken = accountAccessTokens(store, provider);
        return true;
    }

    // The SIZE the server announced is kept for the composer and the next run.
    void rememberSizeLimit(SettingsManager& store)
    {
        if (m_transport.serverSizeLimit < 0)
            return;
        try {
            storeServerSizeLimit(store, m_transport.host, m_transport.port,
                                 m_transport.serverSizeLimit);
        } catch (const std::exception&) {
            // Not kept; the next send learns it again.
        }
    }

    ExitStatus send()
    {
        configureTransport(m_transport, m_settings);
        // Kept through the delivery: a renewed refresh token is written into it.
        const std::unique_ptr<SettingsManager> signInStore = createPluginSettingsManager();
        openPluginStore(*signInStore);
        if (!useStoredSignIn(*signInStore))
            return ExitStatus::Failed;
        // Kept until the logon worked, to move a password still in the store into the keyring.
        const QString& used =
            m_settings.UseSpecSMTP ? m_settings.SMTPPassword : m_settings.Password;
        QString logonPassword(used.constData(), used.size()); // its own buffer
        const ScopedWipe wipeLogonPassword(logonPassword);
        // The transport holds its own copy until the logon; ours is not needed any more.
        wipeSecret(m_settings.Password);
        wipeSecret(m_settings.SMTPPassword);
        // The limit known before connecting (remembered from the server's last EHLO, or its
        // profile's); a server that announces another one refuses before the upload.
        if (m_options.fit) {
            const qint64 limit =
                messageSizeLimit(*signInStore, m_servers, m_transport.host, m_transport.port);
            if (limit > 0 && m_message.size() > limit && !fitTo(limit))
                return ExitStatus::Failed;
        }
        TerminalProgress progress(m_env.err, m_env.progressOnTerminal, m_env.cancelled);
        Status result = deliverMessage(m_transport, m_message, progress);
        rememberSizeLimit(*signInStore);
        if (m_options.fit && !result && !result.cancelled() && m_transport.serverSizeLimit > 0 &&
            m_message.size() > m_transport.serverSizeLimit) {
            if (!fitTo(m_transport.serverSizeLimit))
                return ExitStatus::Failed;
            result = deliverMessage(m_transport, m_message, progress);
        }
        if (result) {
            const std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
            openPluginStore(*store);
            keepLogonPasswordInKeyring(*store, m_settings, logonPassword);
            progress.eraseLine();
            std::fprintf(
                m_env.out, "%s\n",
                printableText(SentText::text(m_options.to, m_options.cc, QTime::currentTime()))
                    .toUtf8()
                    .constData());
            return ExitStatus::Done;
        }
        progress.finish();
        for (const Failure* failure : result.failure().shown()) {
            print(failure->detail.isEmpty()
                      ? failure->message
                      : failure->message + QStringLiteral(" (") + failure->detail + u')');
            if (failure->message == DeliveryText::plainTextLogonRefused())
                hint(kPlainTextLogonHint);
        }
        if (result.cancelled())
            print(QCoreApplication::translate("mv::SendCommand", "Cancelled"));
        return ExitStatus::Failed;
    }

    const SendEnvironment& m_env;
    SendOptions m_options;
    TemplateItem m_design; // "Blank" unless --template names another
    MailSettings m_settings;
    SmtpTransport m_transport;
    std::unique_ptr<QTemporaryDir> m_folder;
    QList<PlacedPicture> m_pictures; // the photos as they go into the message
    QList<MailServerItem> m_servers; // the server profiles beside the plug-in
    int m_fitCopies = 0;
    MailMessage m_message; // as built last
};

} // namespace

ExitStatus runSend(const QStringList& arguments, const SendEnvironment& environment)
{
    return SendRun(environment).run(arguments);
}

} // namespace mv
