/*
 * Runs end-to-end SMTP deliveries against a Python aiosmtpd server that each test starts through
 * PythonPeer, then checks what that server stored: the .eml bytes, a JSON file of envelope,
 * authentication and TLS facts, and for the main cases a second Python script's MIME parse of the
 * message. initTestCase creates the certificates, the JPEG files and the HTML body once, in one
 * temporary folder that every test shares, and each test gives its server its own inbox subfolder.
 * Each test builds a message with buildMailMessage, fills MailSettings, calls configureTransport
 * and then deliverMessage with a RecordingObserver. Afterwards it checks the observer's progress
 * counters and its cancel or callback hooks. The server is stopped before its files are read.
 */
#include "mail/mime/BuildMailMessage.h"
#include "mail/mime/ContentId.h"
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliverMessage.h"
#include "tests/mail/smtp/RecordingObserver.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using testsupport::fileSha256;
using testsupport::PythonPeer;
using testsupport::TestCertificates;

namespace {

// Gives a picture the content id that contentIdForName derives from its bare file name, the same
// call initTestCase uses for the cid: links in the body, so each link resolves to its attached
// file; for "/tmp/x/photo one.jpg" both sides use the id of "photo one.jpg".
mv::MessagePicture part(const QString& path)
{
    const QString name = mv::fileNamePart(path);
    return {path, name, mv::contentIdForName(name)};
}

// Paths of the two Python scripts: Server is the SMTP peer every test starts, Reader the MIME
// parser that checkParsed runs.
const QString Server = testsupport::aiosmtpdServerScript();
const QString Reader = testsupport::readReceivedScript();
// A body line that begins with a dot: it has to be dot-stuffed on the wire, and the server's copy
// must show it exactly once unstuffed, which deliver and checkParsed both check.
const QString DotLine = QStringLiteral(".starts with a dot");

// Noise does not compress: about a megabyte of JPEG, many chunks on the wire.
bool makeNoisyJpeg(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    // Each pixel gets 32 random bits with the top byte forced to 0xff, so the image is opaque;
    // initTestCase relies on the result being large: over 300 KiB at 700 by 500, over 2 MiB at
    // 1600 by 1200.
    for (int y = 0; y < height; ++y) {
        // With Format_RGB32 each pixel is one 32-bit QRgb, so the raw scan line can be written
        // through a QRgb pointer.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random->generate() | 0xff000000u;
    }
    return image.save(path, "JPEG", 95);
}

// A small smooth image whose channels grow by 5 per column and 7 per row, reaching 235 at x = 47
// and 217 at y = 31, so no value passes 255.
bool makeGradientJpeg(const QString& path)
{
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 5, y * 7, 128));
    }
    return image.save(path, "JPEG", 90);
}

// Invalid JSON, or a document that is not an object, gives an empty object, so a missing field
// fails the comparison that reads it instead of aborting the test.
QJsonObject readJson(const QByteArray& data)
{
    return QJsonDocument::fromJson(data).object();
}

} // namespace

// The members at the end hold the shared folder, certificates and file paths that initTestCase
// fills once and every test reads.
class TestDeliverToAiosmtpd : public QObject
{
    Q_OBJECT
  private slots:
    // If the folder, the certificates or a picture cannot be made, the whole run stops here. The
    // small photo's name is non-ASCII, so accented file names and content ids travel through the
    // message.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
        m_bigPhoto = m_folder.filePath(QStringLiteral("photo one.jpg"));
        m_smallPhoto = m_folder.filePath(QStringLiteral("\u00e9t\u00e9.jpg"));
        QVERIFY(makeNoisyJpeg(m_bigPhoto, 700, 500));
        QVERIFY(makeGradientJpeg(m_smallPhoto));
        // Later tests rely on this size: the 300000-byte size-limit row is below 307,200 bytes, so
        // any message that carries this photo exceeds it.
        QVERIFY(QFileInfo(m_bigPhoto).size() > 300 * 1024);
        // Larger than the buffers between the message writer and the connection, many times.
        m_hugePhoto = m_folder.filePath(QStringLiteral("huge.jpg"));
        QVERIFY(makeNoisyJpeg(m_hugePhoto, 1600, 1200));
        QVERIFY(QFileInfo(m_hugePhoto).size() > 2 * 1024 * 1024);
        m_body = m_folder.filePath(QStringLiteral("message.htm"));
        QFile body(m_body);
        QVERIFY(body.open(QIODevice::WriteOnly));
        // The two cid placeholders get the ids of the two photo names and the middle one gets the
        // dot line, all with CRLF line ends; checkParsed later expects two references and none
        // unresolved.
        body.write(QStringLiteral(
                       "<html><body>\r\n<p>Photos from the trip</p>\r\n"
                       "<img src=\"cid:%1\">\r\n%2\r\n<img src=\"cid:%3\">\r\n</body></html>\r\n")
                       .arg(mv::contentIdForName(QStringLiteral("photo one.jpg")), DotLine,
                            mv::contentIdForName(QStringLiteral("\u00e9t\u00e9.jpg")))
                       .toUtf8());
    }

    // Rows pair a server mode with client settings; per the rows, secureType 2 goes with starttls
    // and 1 with TLS at connect. The last two rows expect the texts that deliveryErrorMessage
    // gives for a 535 refusal at logon and for a 530 reply while sending.
    void deliver_data()
    {
        QTest::addColumn<QString>("mode");       // the server's
        QTest::addColumn<int>("secureType");     // the client's
        QTest::addColumn<bool>("separateLogon"); // UseSpecSMTP
        QTest::addColumn<QString>("mechanism");  // the only one the server offers; empty: both
        QTest::addColumn<QString>("password");   // the client's
        QTest::addColumn<QStringList>("auth");   // mechanism and name the server saw
        QTest::addColumn<QStringList>("errors");
        // In plain mode no user is passed to the server, so no authentication takes place and auth
        // stays empty.
        QTest::newRow("plain") << "plain" << 0 << false << ""
                               << "secret" << QStringList() << QStringList();
        QTest::newRow("STARTTLS with AUTH LOGIN")
            << "starttls" << 2 << false << ""
            << "secret" << QStringList{"LOGIN", "ann@example.org"} << QStringList();
        QTest::newRow("TLS at connect, separate logon, AUTH PLAIN")
            << "tls" << 1 << true << "PLAIN"
            << "relay-pass" << QStringList{"PLAIN", "relay-user"} << QStringList();
        QTest::newRow("wrong password")
            << "starttls" << 2 << false << ""
            << "wrong" << QStringList() << QStringList{"Invalid username or password."};
        QTest::newRow("no STARTTLS by the client")
            << "starttls" << 0 << false << ""
            << "secret" << QStringList() << QStringList{"TLS requried."};
    }

    void deliver()
    {
        QFETCH(QString, mode);
        QFETCH(int, secureType);
        QFETCH(bool, separateLogon);
        QFETCH(QString, mechanism);
        QFETCH(QString, password);
        QFETCH(QStringList, auth);
        QFETCH(QStringList, errors);

        // Each row gets its own inbox named after its data tag, so message-1.eml always belongs to
        // this row's delivery.
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(inbox));
        QStringList arguments{"--mode",   mode,
                              "--folder", inbox,
                              "--cert",   m_certificates.serverCert,
                              "--key",    m_certificates.serverKey};
        // The server accepts only the account the client is meant to use: the relay pair when the
        // row uses a separate logon, the main account otherwise.
        if (mode != u"plain") {
            arguments << "--user" << (separateLogon ? "relay-user" : "ann@example.org")
                      << "--password" << (separateLogon ? "relay-pass" : "secret");
        }
        if (!mechanism.isEmpty())
            arguments << "--mechanism" << mechanism;
        PythonPeer server;
        QString error;
        // If the peer does not start, its error text is shown and the row ends.
        QVERIFY2(server.start(Server, arguments, &error), qPrintable(error));

        mv::MailMessageInput input;
        input.fromName = QStringLiteral("Ann Lee");
        input.fromAddress = QStringLiteral("ann@example.org");
        input.to = QStringLiteral("Bob Stone <bob@example.net>, carol@example.com");
        input.cc = QStringLiteral("dave@example.org");
        input.subject = QStringLiteral("Photos from the trip \u2014 \u00e9t\u00e9");
        input.bodyFile = m_body;
        input.pictures = {part(m_bigPhoto), part(m_smallPhoto)};
        mv::Result<mv::MailMessage> built = mv::buildMailMessage(input);
        QVERIFY2(built.ok(), qPrintable(built.error()));

        mv::MailSettings settings;
        settings.UserName = QStringLiteral("ann@example.org");
        // With a separate logon the main password is set to a value the server would refuse, so
        // success shows that SMTPUserName and SMTPPassword were used; auth then expects
        // relay-user.
        settings.Password = separateLogon ? QStringLiteral("unused") : password;
        settings.UseSpecSMTP = separateLogon;
        settings.SMTPUserName = QStringLiteral("relay-user");
        settings.SMTPPassword = password;
        settings.SMTPServer = QStringLiteral("localhost");
        settings.SMTPPort = server.port();
        settings.SecureConnectionType = secureType;
        mv::SmtpTransport transport;
        // The test certificates' CA file is added to what the client accepts, so the localhost
        // server certificate can be verified.
        transport.options.extraCaFile = m_certificates.caFile;
        transport.options.replyTimeoutMs = 10000;
        QVERIFY(mv::configureTransport(transport, settings));

        RecordingObserver observer;
        const mv::Status result = mv::deliverMessage(transport, built.value(), observer);
        server.stop();
        // The user messages must equal the expected list exactly; on a mismatch both the messages
        // and the technical details are printed, each joined by '|'.
        QVERIFY2(result.failure().messages() == errors,
                 qPrintable(result.failure().messages().join(u'|') + QStringLiteral(" / ") +
                            result.failure().details().join(u'|')));
        // A delivery is ok exactly when no message is expected; on failure the server must have
        // stored nothing.
        QCOMPARE(result.ok(), errors.isEmpty());
        const QString eml = QDir(inbox).filePath(QStringLiteral("message-1.eml"));
        if (!errors.isEmpty()) {
            QVERIFY(!QFile::exists(eml));
            return;
        }

        // The server received exactly the message, dots unstuffed once.
        QFile received(eml);
        QVERIFY(received.open(QIODevice::ReadOnly));
        const QByteArray bytes = received.readAll();
        // Compared with the message written in plain mode, without dot stuffing: the server
        // unstuffs the DATA stream, so any extra or missing dot would show here.
        QCOMPARE(bytes, built.value().toByteArray(mv::MessageWriteMode::Plain));
        QVERIFY(bytes.contains("\r\nX-Mailer: Vistrel\r\n"));
        QVERIFY(bytes.contains("\r\n" + DotLine.toUtf8() + "\r\n"));
        // The work total is the dot-stuffed size plus three, the length of the "." CRLF line that
        // ends DATA in SMTP; the last report must reach that total, and more than two reports show
        // progress during the upload.
        QCOMPARE(observer.workTotal, built.value().size(mv::MessageWriteMode::DotStuffed) + 3);
        QCOMPARE(observer.lastWork, observer.workTotal);
        QVERIFY(observer.workCalls > 2);

        QFile factsFile(QDir(inbox).filePath(QStringLiteral("message-1.json")));
        QVERIFY(factsFile.open(QIODevice::ReadOnly));
        const QJsonObject facts = readJson(factsFile.readAll());
        // The envelope: the three recipients gathered from To and Cc, as bare addresses without
        // display names, in that order.
        QCOMPARE(facts["mail_from"].toString(), QStringLiteral("ann@example.org"));
        QCOMPARE(facts["rcpt_tos"].toVariant().toStringList(),
                 (QStringList{"bob@example.net", "carol@example.com", "dave@example.org"}));
        QCOMPARE(facts["auth"].toVariant().toStringList(), auth);
        // The server records a string for tls whenever the session was encrypted, whether by
        // STARTTLS or at connect.
        QCOMPARE(facts["tls"].isString(), mode != u"plain");

        checkParsed(eml, input.subject);
    }

    // Each send closes what is left, reconfigures the client and delivers anew.
    void sendTwiceWithOneTransport()
    {
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-twice"));
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(Server,
                              {"--mode", "starttls", "--folder", inbox, "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey,
                               "--user", "ann@example.org", "--password", "secret"},
                              &error),
                 qPrintable(error));
        mv::MailSettings settings;
        settings.UserName = QStringLiteral("ann@example.org");
        settings.Password = QStringLiteral("secret");
        settings.SMTPServer = QStringLiteral("localhost");
        settings.SMTPPort = server.port();
        settings.SecureConnectionType = 2;
        mv::SmtpTransport transport;
        transport.options.extraCaFile = m_certificates.caFile;
        // One transport serves both sends, with configureTransport called again before each
        // delivery.
        for (const QString& subject : {QStringLiteral("first"), QStringLiteral("second")}) {
            mv::MailMessageInput input;
            input.fromAddress = settings.UserName;
            input.to = QStringLiteral("bob@example.net");
            input.subject = subject;
            input.bodyFile = m_body;
            input.pictures = {part(m_smallPhoto)};
            mv::Result<mv::MailMessage> built = mv::buildMailMessage(input);
            QVERIFY2(built.ok(), qPrintable(built.error()));
            QVERIFY(mv::configureTransport(transport, settings));
            RecordingObserver observer;
            const mv::Status result = mv::deliverMessage(transport, built.value(), observer);
            QVERIFY2(result.ok(), qPrintable(result.failure().details().join(u'|')));
            // Checked after each send, so that no connection from the first delivery is left over
            // when the second begins.
            QVERIFY(!transport.client.isConnected());
        }
        server.stop();
        // The server numbers its files by arrival; name[8] is the digit after "message-", so each
        // file is matched with its own subject.
        for (const char* name : {"message-1.eml", "message-2.eml"}) {
            QFile received(QDir(inbox).filePath(QLatin1String(name)));
            QVERIFY(received.open(QIODevice::ReadOnly));
            QVERIFY(received.readAll().contains(name[8] == '1' ? "\r\nSubject: first\r\n"
                                                               : "\r\nSubject: second\r\n"));
        }
    }

    // Cancel once the whole message has gone, while a real server takes its time over the
    // answer: the client waits for it, and the message the server delivered is reported sent,
    // so that nobody sends it again.
    void cancelAfterTheFinalDot()
    {
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-late-answer"));
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        // Plain mode without a user, so nothing but the delayed answer can stand in the way of the
        // delivery.
        QVERIFY2(server.start(Server, {"--mode", "plain", "--folder", inbox, "--answer-delay", "2"},
                              &error),
                 qPrintable(error));
        mv::MailSettings settings;
        settings.UserName = QStringLiteral("ann@example.org");
        settings.SMTPServer = QStringLiteral("localhost");
        settings.SMTPPort = server.port();
        mv::SmtpTransport transport;
        // The reply limit is shorter than the server's pause: the answer to the final "." has
        // a limit of its own.
        transport.options.replyTimeoutMs = 1000;
        QVERIFY(mv::configureTransport(transport, settings));
        mv::MailMessageInput input;
        input.fromAddress = settings.UserName;
        input.to = QStringLiteral("bob@example.net");
        input.subject = QStringLiteral("late answer");
        input.bodyFile = m_body;
        input.pictures = {part(m_smallPhoto)};
        mv::Result<mv::MailMessage> built = mv::buildMailMessage(input);
        QVERIFY2(built.ok(), qPrintable(built.error()));
        RecordingObserver observer;
        // AfterUpload makes the observer ask to cancel once the upload is done; the checks below
        // show the request was made, yet the result is a plain success with no messages.
        observer.cancelAtText = RecordingObserver::AfterUpload;
        const mv::Status result = mv::deliverMessage(transport, built.value(), observer);
        server.stop();
        QVERIFY(observer.cancelRequested());
        QVERIFY(QFile::exists(QDir(inbox).filePath(QStringLiteral("message-1.eml"))));
        QVERIFY2(result.ok(), qPrintable(result.failure().details().join(u'|')));
        QVERIFY(!result.cancelled());
        QCOMPARE(result.failure().messages(), QStringList());
        QVERIFY(!transport.client.isConnected());
    }

    // The text is written on one thread and sent on another through a few small buffers: a
    // message many times their size, with a picture, arrives exactly as the message writes
    // itself into a device.
    void multiChunkMessageArrivesAsWritten()
    {
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-multi-chunk"));
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(Server,
                              {"--mode", "starttls", "--folder", inbox, "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey,
                               "--user", "ann@example.org", "--password", "secret"},
                              &error),
                 qPrintable(error));
        // STARTTLS with the main account, trusting the test CA, as in the STARTTLS rows of
        // deliver.
        const mv::MailSettings settings = accountFor(server.port(), 2);
        mv::SmtpTransport transport;
        transport.options.extraCaFile = m_certificates.caFile;
        transport.options.replyTimeoutMs = 10000;
        QVERIFY(mv::configureTransport(transport, settings));
        mv::Result<mv::MailMessage> built =
            mv::buildMailMessage(messageWith({m_hugePhoto, m_smallPhoto}));
        QVERIFY2(built.ok(), qPrintable(built.error()));
        // More than 6 × 256 KiB = 1,572,864 bytes; the huge photo alone is over 2 MiB.
        QVERIFY(built.value().size() > 6 * 256 * 1024);

        RecordingObserver observer;
        const mv::Status result = mv::deliverMessage(transport, built.value(), observer);
        server.stop();
        QVERIFY2(result.ok(), qPrintable(result.failure().details().join(u'|')));

        QByteArray written;
        QBuffer device(&written);
        QVERIFY(device.open(QIODevice::WriteOnly));
        QVERIFY(built.value().writeTo(device, mv::MessageWriteMode::Plain).ok());
        QFile received(QDir(inbox).filePath(QStringLiteral("message-1.eml")));
        QVERIFY(received.open(QIODevice::ReadOnly));
        const QByteArray bytes = received.readAll();
        // Sizes are compared first, so a length mismatch is reported with both numbers.
        QCOMPARE(bytes.size(), written.size());
        QVERIFY(bytes == written);
        // More than six progress reports for a message over six 256 KiB blocks, and the last one
        // equals the total.
        QVERIFY(observer.workCalls > 6);
        QCOMPARE(observer.lastWork, observer.workTotal);
    }

    // A picture that goes away while the message is on its way: the send fails as an unreadable
    // picture always has, naming the file, and the server delivers nothing.
    void pictureGoneDuringTheSend()
    {
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-picture-gone"));
        QVERIFY(QDir().mkpath(inbox));
        // A copy of the small photo, so deleting it leaves the shared file intact for the other
        // tests.
        const QString doomed = m_folder.filePath(QStringLiteral("goes away.jpg"));
        QVERIFY(QFile::copy(m_smallPhoto, doomed));
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(Server, {"--mode", "plain", "--folder", inbox}, &error),
                 qPrintable(error));
        mv::SmtpTransport transport;
        transport.options.replyTimeoutMs = 10000;
        QVERIFY(mv::configureTransport(transport, accountFor(server.port(), 0)));
        mv::Result<mv::MailMessage> built =
            mv::buildMailMessage(messageWith({m_hugePhoto, doomed}));
        QVERIFY2(built.ok(), qPrintable(built.error()));

        RecordingObserver observer;
        // The first picture alone outgrows everything the writer may hold ahead of the
        // connection, so the second one has not been opened yet.
        bool removed = false;
        // The hook runs at the first progress report and records whether the removal worked, so a
        // failed deletion is told apart from a send that ignored it.
        observer.atFirstWork = [&] { removed = QFile::remove(doomed); };
        const mv::Status result = mv::deliverMessage(transport, built.value(), observer);
        server.stop();
        QVERIFY(removed);
        QVERIFY(!result.ok());
        QVERIFY(!result.cancelled());
        QCOMPARE(result.failure().messages(),
                 QStringList{QStringLiteral("Could not send message.")});
        QVERIFY2(result.failure().details().join(u'|').contains(
                     QStringLiteral("Cannot read file \"%1\".").arg(doomed)),
                 qPrintable(result.failure().details().join(u'|')));
        // Progress stops short of the total and the server stores no message: the failure came
        // during the upload.
        QVERIFY(observer.lastWork < observer.workTotal);
        QVERIFY(!QFile::exists(QDir(inbox).filePath(QStringLiteral("message-1.eml"))));
        QVERIFY(!transport.client.isConnected());
    }

    // The limit the server announces at EHLO comes back with the result, whether the message
    // fitted or was refused before its upload.
    void serverSizeLimitIsLearned_data()
    {
        // 5000000 bytes leaves room for the message; 300000 is below the 307,200 bytes
        // initTestCase guarantees for the big photo alone, so that message cannot fit.
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("sent");
        QTest::newRow("within the limit") << 5000000 << true;
        QTest::newRow("over the limit") << 300000 << false;
    }
    void serverSizeLimitIsLearned()
    {
        QFETCH(int, limit);
        QFETCH(bool, sent);
        const QString inbox =
            m_folder.filePath(QStringLiteral("inbox-size-") + QString::number(limit));
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(
                     Server,
                     {"--mode", "plain", "--folder", inbox, "--size-limit", QString::number(limit)},
                     &error),
                 qPrintable(error));
        mv::MailSettings settings;
        settings.UserName = QStringLiteral("ann@example.org");
        settings.SMTPServer = QStringLiteral("127.0.0.1");
        settings.SMTPPort = server.port();
        mv::SmtpTransport transport;
        QVERIFY(mv::configureTransport(transport, settings));
        mv::MailMessageInput input;
        input.fromAddress = settings.UserName;
        input.to = QStringLiteral("bob@example.net");
        input.subject = QStringLiteral("size");
        input.bodyFile = m_body;
        input.pictures = {part(m_bigPhoto), part(m_smallPhoto)};
        mv::Result<mv::MailMessage> built = mv::buildMailMessage(input);
        QVERIFY2(built.ok(), qPrintable(built.error()));
        RecordingObserver observer;
        const mv::Status result = mv::deliverMessage(transport, built.value(), observer);
        server.stop();
        // The limit is on the transport in both rows, so it is learned from EHLO even when the
        // send is refused.
        QCOMPARE(transport.serverSizeLimit, qint64(limit));
        QCOMPARE(result.ok(), sent);
        // The refusal names the built message's own size and then the server's limit.
        if (!sent)
            QCOMPARE(result.failure().messages(),
                     QStringList{QStringLiteral("The message is too large for the SMTP server: "
                                                "it has %1 bytes, the server accepts at most %2 "
                                                "bytes.")
                                     .arg(built.value().size())
                                     .arg(limit)});
    }

  private:
    mv::MailSettings accountFor(int port, int secureType) const
    {
        mv::MailSettings settings;
        settings.UserName = QStringLiteral("ann@example.org");
        settings.Password = QStringLiteral("secret");
        settings.SMTPServer = QStringLiteral("localhost");
        settings.SMTPPort = port;
        settings.SecureConnectionType = secureType;
        return settings;
    }

    // A message to one recipient with the test body and one picture per path, in the given order,
    // each with its cid from part().
    mv::MailMessageInput messageWith(const QStringList& photos) const
    {
        mv::MailMessageInput input;
        input.fromAddress = QStringLiteral("ann@example.org");
        input.to = QStringLiteral("bob@example.net");
        input.subject = QStringLiteral("many chunks");
        input.bodyFile = m_body;
        for (const QString& photo : photos)
            input.pictures.append(part(photo));
        return input;
    }

    // An independent MIME parser reads the message back into its parts.
    void checkParsed(const QString& eml, const QString& subject)
    {
        // Runs /usr/bin/python3 with the reader script and the file; if it does not end within 30
        // s or exits non-zero, the test fails and shows its standard error.
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), {Reader, eml});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        const QJsonObject parsed = readJson(reader.readAllStandardOutput());
        QCOMPARE(parsed["subject"].toString(), subject);
        QCOMPARE(parsed["from"].toString(), QStringLiteral("Ann Lee <ann@example.org>"));
        QCOMPARE(parsed["x_mailer"].toString(), QStringLiteral("Vistrel"));
        QCOMPARE(parsed["top_type"].toString(), QStringLiteral("multipart/related"));
        QVERIFY(parsed["html"].toString().contains(QStringLiteral("<p>Photos from the trip</p>")));
        // The parser may give the line end as a bare newline or keep the CR, so either following
        // character is accepted.
        QVERIFY(parsed["html"].toString().contains(u'\n' + DotLine + u'\n') ||
                parsed["html"].toString().contains(u'\n' + DotLine + u'\r'));
        QCOMPARE(parsed["defects"].toArray().size(), 0);
        // Both cid references in the HTML must resolve to attached images, and the images come
        // back in the order they were attached.
        QCOMPARE(parsed["references"].toArray().size(), 2);
        QCOMPARE(parsed["unresolved"].toArray().size(), 0);
        const QJsonArray images = parsed["images"].toArray();
        QCOMPARE(images.size(), 2);
        const QStringList paths{m_bigPhoto, m_smallPhoto};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject image = images[i].toObject();
            QCOMPARE(image["type"].toString(), QStringLiteral("image/jpeg"));
            QCOMPARE(image["filename"].toString(), QFileInfo(paths[i]).fileName());
            // Each image's decoded content must have the same SHA-256 as its source file, so not a
            // byte changed in transit.
            QCOMPARE(image["sha256"].toString().toLatin1(), fileSha256(paths[i]));
        }
    }

    // Removed with the test object, together with the certificates, photos, body and every inbox
    // inside it.
    QTemporaryDir m_folder;
    TestCertificates m_certificates;
    QString m_bigPhoto;
    QString m_smallPhoto;
    QString m_hugePhoto;
    QString m_body;
};

QTEST_GUILESS_MAIN(TestDeliverToAiosmtpd)
#include "tst_DeliverToAiosmtpd.moc"
