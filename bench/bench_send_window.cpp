// The composer's way of sending, for the send benchmark: a body showing each photo by its full
// path goes through the message pipeline with the photos as placed pictures (as the composer's
// export hands them over), the message is built, and it is delivered on the progress window's
// delivery thread while the window follows it (on the offscreen platform when there is no
// display). Account and connection settings come from the settings store, as the composer reads
// them.
//
// Usage: bench_send_window --to ADDRESS --subject TEXT PHOTO...
// Exit status 0 when the message was sent; the error texts on standard error otherwise.

#include "mail/SendProgressDialog.h"
#include "mail/body/MessageBody.h"
#include "mail/mime/BuildMailMessage.h"
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliverMessage.h"
#include "settings/DeliverySettings.h"
#include "settings/PluginSettings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "bench_send_window: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 5 || arguments[0] != u"--to" || arguments[2] != u"--subject") {
        std::fprintf(stderr, "Usage: bench_send_window --to ADDRESS --subject TEXT PHOTO...\n");
        return 2;
    }
    const QString to = arguments[1];
    const QString subject = arguments[3];
    const QStringList photos = arguments.mid(4);

    try {
        const auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        mv::MailSettings account;
        mv::readMailSettings(*store, account);
        mv::SmtpTransport transport;
        transport.options = mv::transportOptionsFrom(mv::readDeliverySettings(*store));

        QTemporaryDir folder;
        mv::MessageBodyInput body;
        body.workingFolder = folder.path();
        body.html = QStringLiteral("<html><body>\r\n");
        for (const QString& photo : photos) {
            body.html += QStringLiteral("<p><img src=\"%1\" border=0></p>\r\n").arg(photo);
            body.pictures.append({photo, {}, {}});
        }
        body.html += QStringLiteral("</body></html>\r\n");
        const mv::Result<mv::MessageBody> written = mv::writeMessageBody(body);
        if (!written)
            return fail(written.error());

        mv::MailMessageInput input;
        input.fromName = account.FromName;
        input.fromAddress = account.UserName;
        input.to = to;
        input.subject = subject;
        input.bodyFile = written->file;
        input.pictures = written->pictures;
        mv::Result<mv::MailMessage> built = mv::buildMailMessage(input);
        if (!built.ok())
            return fail(built.error());

        mv::configureTransport(transport, account);
        mv::SendProgressDialog progress;
        const mv::Status result = progress.run([&](mv::DeliveryObserver& observer) {
            return mv::deliverMessage(transport, built.value(), observer);
        });
        for (const QString& error : result.failure().messages())
            fail(error);
        return result.ok() ? 0 : 1;
    } catch (const std::exception& error) { // the settings store's
        return fail(QString::fromUtf8(error.what()));
    }
}
