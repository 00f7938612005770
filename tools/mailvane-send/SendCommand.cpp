#include "tools/mailvane-send/SendCommand.h"

#include "mail/mime/BuildMailMessage.h"
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliverMessage.h"
#include "mail/smtp/MailSettingsComplete.h"
#include "settings/DeliverySettings.h"
#include "settings/PluginSettings.h"
#include "tools/mailvane-send/MessageBody.h"
#include "tools/mailvane-send/PhotoCopies.h"
#include "tools/mailvane-send/SendOptions.h"
#include "tools/mailvane-send/TerminalProgress.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

namespace mv {

namespace {

const char IncompleteSettingsHint[] =
    "The account needs a server, a port and a logon name; set them with mailvane-config:\n"
    "  mailvane-config set General.SMTPServer smtp.example.org\n"
    "  mailvane-config set General.SMTPPort 587\n"
    "  mailvane-config set General.UserName ann@example.org\n"
    "  mailvane-config set-password General.Password\n";

// One run: what the steps share.
class SendRun
{
  public:
    explicit SendRun(const SendEnvironment& environment) : m_env(environment) {}

    int run(const QStringList& arguments)
    {
        const ParsedSendOptions parsed = parseSendOptions(arguments);
        if (parsed.help) {
            std::fputs(sendUsage().toUtf8().constData(), m_env.out);
            return 0;
        }
        if (!parsed.error.isEmpty()) {
            print(parsed.error);
            std::fputs("Try 'mailvane-send --help'.\n", m_env.err);
            return 2;
        }
        m_options = parsed.options;
        try {
            return checkRecipients() && readSettings() && checkPhotos() && prepare() ? finish() : 1;
        } catch (const std::exception& error) { // the settings store's errors
            print(QString::fromUtf8(error.what()));
            return 1;
        }
    }

  private:
    // A user-facing text; its carriage returns (line breaks of a message box) end lines here.
    void print(const QString& text)
    {
        QString shown = text;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(m_env.err, "mailvane-send: %s\n", shown.toUtf8().constData());
    }

    bool cancelled() const { return m_env.cancelled && m_env.cancelled(); }

    // The recipients first, before any work: BuildMailMessage checks them before anything
    // else; an empty body and no pictures cost nothing.
    bool checkRecipients()
    {
        MailMessageInput input;
        input.to = m_options.to;
        input.cc = m_options.cc;
        input.bodyFile = QStringLiteral("/dev/null");
        const MailBuildResult result = buildMailMessage(input);
        if (result.status != MailBuildStatus::InvalidAddress)
            return true;
        print(result.errorText);
        return false;
    }

    bool readSettings()
    {
        const std::unique_ptr<TAMSettingsManager> store = createPluginSettingsManager();
        openPluginStore(*store);
        readMailSettings(*store, m_settings);
        m_transport.options = transportOptionsFrom(readDeliverySettings(*store));
        if (sending() && !mailSettingsComplete(m_settings)) {
            print(QStringLiteral("Invalid settings"));
            std::fputs(IncompleteSettingsHint, m_env.err);
            return false;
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
            print(
                QStringLiteral("Cannot create a working folder: %1").arg(m_folder->errorString()));
            return false;
        }
        PhotoCopyMode mode;
        mode.asIs = m_options.asIs;
        mode.box = m_options.size;
        mode.quality = m_options.quality;
        const PhotoCopies copies =
            copyPhotos(m_options.photos, m_folder->path(), mode, [this] { return cancelled(); });
        if (!copies.ok()) {
            print(copies.cancelled ? QStringLiteral("Cancelled") : copies.error);
            return false;
        }
        MessageBodyInput bodyInput;
        bodyInput.workingFolder = m_folder->path();
        bodyInput.htmlFile = m_options.htmlFile;
        bodyInput.photos = m_options.photos;
        bodyInput.photoCopies = copies.paths;
        bodyInput.fromName = m_settings.FromName;
        bodyInput.fromAddress = m_settings.UserName;
        const MessageBody body = writeMessageBody(bodyInput);
        if (!body.ok()) {
            print(body.error);
            return false;
        }
        MailMessageInput input;
        input.fromName = m_settings.FromName;
        input.fromAddress = m_settings.UserName;
        input.to = m_options.to;
        input.cc = m_options.cc;
        input.subject = m_options.subject;
        input.bodyFile = body.path;
        input.workingFolder = m_folder->path();
        input.photoFiles = copies.paths;
        m_built = buildMailMessage(input);
        if (!m_built.ok()) {
            print(m_built.errorText);
            return false;
        }
        return true;
    }

    int finish() { return sending() ? send() : writeDryRun(); }

    bool sending() const { return m_options.dryRunFile.isEmpty(); }

    int writeDryRun()
    {
        QString error;
        const bool written =
            m_options.dryRunFile == u"-" ? writeToStandardOutput(&error) : writeToFile(&error);
        if (!written)
            print(error);
        return written ? 0 : 1;
    }

    bool writeToStandardOutput(QString* error)
    {
        QFile out;
        if (!out.open(m_env.out, QIODevice::WriteOnly)) {
            *error = QStringLiteral("Cannot write to standard output: %1").arg(out.errorString());
            return false;
        }
        return m_built.message.writeTo(out, MessageWriteMode::Plain, error);
    }

    // The file appears complete or not at all.
    bool writeToFile(QString* error)
    {
        QSaveFile out(m_options.dryRunFile);
        if (out.open(QIODevice::WriteOnly) &&
            m_built.message.writeTo(out, MessageWriteMode::Plain, error) && out.commit())
            return true;
        if (error->isEmpty())
            *error =
                QStringLiteral("Cannot write %1: %2").arg(m_options.dryRunFile, out.errorString());
        return false;
    }

    int send()
    {
        configureTransport(m_transport, m_settings);
        TerminalProgress progress(m_env.err, m_env.progressOnTerminal, m_env.cancelled);
        const DeliveryResult result = deliverMessage(m_transport, m_built.message, progress);
        // Cancel does not interrupt an upload under way: a message that went out was sent.
        if (result.sent) {
            progress.eraseLine();
            return 0;
        }
        progress.finish();
        for (qsizetype i = 0; i < result.errors.size(); ++i) {
            const QString detail = result.details.value(i);
            print(detail.isEmpty() ? result.errors[i]
                                   : result.errors[i] + QStringLiteral(" (") + detail + u')');
        }
        if (result.cancelled)
            print(QStringLiteral("Cancelled"));
        return 1;
    }

    const SendEnvironment& m_env;
    SendOptions m_options;
    MailSettings m_settings;
    SmtpTransport m_transport;
    std::unique_ptr<QTemporaryDir> m_folder;
    MailBuildResult m_built;
};

} // namespace

int runSend(const QStringList& arguments, const SendEnvironment& environment)
{
    return SendRun(environment).run(arguments);
}

} // namespace mv
