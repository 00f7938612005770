/*
 * Drives the SMTP client against a PythonPeer that runs a scripted server and logs both sides of
 * the exchange. The scenarios cover logon choices, TLS modes, pipelining, refusals, size limits,
 * timeouts, cancellation and progress. Each conversation row writes its script to a file and
 * starts the peer with it. It then configures a transport from MailSettings and delivers through
 * mv::deliverMessage with a RecordingObserver. Last, it compares the peer's log with the script,
 * the observer's texts with the expected events and the Status with the expected outcome. All rows
 * share one QTemporaryDir and the certificates that initTestCase creates, so that slot must
 * succeed first.
 */
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliverMessage.h"
#include "tests/mail/smtp/RecordingObserver.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpScript.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestCertificates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mv::Status;
using testsupport::authLogin;
using testsupport::ehlo;
using testsupport::greeting;
using testsupport::PythonPeer;
using testsupport::quit;
using testsupport::TestCertificates;
using testsupport::unusedLoopbackPort;
using testsupport::writeLines;

namespace {

// The server script, fetched once and passed to every PythonPeer::start.
const QString ScriptedServer = testsupport::scriptedSmtpServerScript();

// Expected observer texts, each with its kind prefix. Rows build their event lists from these so
// that one spelling serves them all.
const QString Connecting = QStringLiteral("text: Connecting to SMTP server...");
const QString Authenticating = QStringLiteral("text: Authenticate...");
const QString Sending = QStringLiteral("text: Start sending...");
const QString Disconnecting = QStringLiteral("text: Start disconnecting...");
const QString CouldNotConnect =
    QStringLiteral("error: Could not connect to SMTP server or SMTP server name is invalid.");

// The small test message as it goes on the wire: one line needs dot-stuffing.
const QByteArray WireText = "Subject: Test\r\n\r\nHello\r\n..dot line\r\n";
// 35 bytes: the 36 wire bytes (15 + 2 + 7 + 12) less the one dot added by stuffing. This is the
// size that MAIL FROM announces as SIZE=.
const qint64 PlainSize = WireText.size() - 1;

// Two recipients, so each envelope below has two RCPT TO lines. write gives the whole wire text to
// the sink in one call and returns a Failure if the sink refuses it.
mv::SmtpMessage smallMessage()
{
    mv::SmtpMessage message;
    message.sender = QStringLiteral("ann@example.org");
    message.recipients = QStringList{"bob@example.net", "cy@example.com"};
    message.size = PlainSize;
    message.wireSize = WireText.size();
    message.write = [](const mv::SmtpChunkSink& sink) -> mv::Status {
        return sink(WireText.constData(), WireText.size()) ? mv::Status()
                                                           : mv::Status(mv::Failure{});
    };
    return message;
}

// The small message with other recipients. It is used for the non-ASCII row and for the line-break
// row.
mv::SmtpMessage messageTo(const QStringList& recipients)
{
    mv::SmtpMessage message = smallMessage();
    message.recipients = recipients;
    return message;
}

// Larger than any socket buffer, so that the client is still writing when the server goes.
mv::SmtpMessage bigMessage()
{
    // 1000 bytes per line: 998 characters plus CRLF.
    static const QByteArray line = QByteArray(998, 'x') + "\r\n";
    // 24576 lines, so 36 + 24576 × 1000 = 24576036 bytes. They are written as 384 blocks of 64
    // lines.
    constexpr int Lines = 24 * 1024;
    mv::SmtpMessage message = smallMessage();
    message.size = message.wireSize = WireText.size() + qint64(Lines) * line.size();
    message.write = [](const mv::SmtpChunkSink& sink) -> mv::Status {
        // Stops at the first refused chunk, so writing ends soon after the server closes the
        // connection.
        if (!sink(WireText.constData(), WireText.size()))
            return mv::Failure{};
        const QByteArray block = line.repeated(64);
        for (int i = 0; i < Lines / 64; ++i) {
            if (!sink(block.constData(), block.size()))
                return mv::Failure{};
        }
        return {};
    };
    return message;
}

// With SIZE, the placeholder %SIZE% stays in the text until conversation() replaces it with
// message.size, e.g. SIZE=35 for the small message.
QString mailFrom(bool withSize)
{
    return QStringLiteral("C: MAIL FROM:<ann@example.org>") +
           (withSize ? QStringLiteral(" SIZE=%SIZE%") : QString());
}

// Each command is followed at once by its reply, as without PIPELINING. The list ends at the 354
// that opens the message text.
QStringList Envelope(bool withSize = false)
{
    return {mailFrom(withSize),
            "S: 250 2.1.0 Ok",
            "C: RCPT TO:<bob@example.net>",
            "S: 250 2.1.5 Ok",
            "C: RCPT TO:<cy@example.com>",
            "S: 250 2.1.5 Ok",
            "C: DATA",
            "S: 354 End data with ."};
}

// The four text lines as the server logs them, with the stuffed line still starting "..". Then
// come the lone dot that ends the text and the 250 that queues the message.
QStringList Content()
{
    return {"C: Subject: Test", "C: ",  "C: Hello",
            "C: ..dot line",    "C: .", "S: 250 2.0.0 Ok: queued"};
}

// A complete envelope and text without pipelining, then the QUIT exchange.
QStringList fullSend()
{
    return Envelope() + Content() + quit();
}

} // namespace

class TestSmtpConversations : public QObject
{
    Q_OBJECT
  private slots:
    // Certificates for the server, for another host name and for the CA go to the pki subfolder.
    // If they cannot be made, create's error is shown.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
    }

    void conversation_data()
    {
        // 0 plain, 1 TLS at connect, 2 STARTTLS, 3 SSL, which the rows expect to behave like 1.
        QTest::addColumn<int>("secureType");
        QTest::addColumn<QString>("certificate"); // the server's: "", "localhost" or "other"
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("withoutServer");  // UseUsernameWithoutServer
        QTest::addColumn<QString>("cancelAt");    // progress text at which Cancel is clicked
        QTest::addColumn<QString>("messageKind"); // "small", "big", "utf8" or "line break"
        // Passed as the transport's reply timeout. Under 1000 ms, conversation() also expects a
        // fast finish and event processing while waiting.
        QTest::addColumn<int>("replyLimitMs");
        QTest::addColumn<QStringList>("script"); // also the expected log: the whole conversation
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("sent");
        // "": as configured; "remote": the server counts as being elsewhere although it listens
        // on the loopback interface; "remote, allowed": and Delivery.AllowPlainTextLogon is on.
        QTest::addColumn<QString>("logonPolicy");

        // Most rows differ only in security, certificate, script, events and outcome. row fills in
        // the rest: ann's full address as user name, no cancel, the small message, a 5000 ms reply
        // limit and the configured logon policy.
        const QString ann = QStringLiteral("ann@example.org");
        const QStringList allTexts{Connecting, Authenticating, Sending, Disconnecting};
        auto row = [&](const char* name, int secureType, const QString& certificate,
                       const QStringList& script, const QStringList& events, bool sent) {
            QTest::newRow(name) << secureType << certificate << ann << false << QString() << "small"
                                << 5000 << script << events << sent << QString();
        };

        // SIZE is offered, so MAIL FROM carries SIZE=35. AUTH is not offered, so no logon appears.
        row("plain without AUTH offered", 0, "",
            greeting() + ehlo({"SIZE 1000"}) + Envelope(true) + Content() + quit(), allTexts, true);
        // With PIPELINING the client sends MAIL, both RCPT commands and DATA before it reads any
        // of their four replies.
        row("pipelined envelope", 0, "",
            greeting() + ehlo({"PIPELINING"}) +
                QStringList{mailFrom(false), "C: RCPT TO:<bob@example.net>",
                            "C: RCPT TO:<cy@example.com>", "C: DATA", "S: 250 2.1.0 Ok",
                            "S: 250 2.1.5 Ok", "S: 250 2.1.5 Ok", "S: 354 go ahead"} +
                Content() + quit(),
            allTexts, true);
        // After a 502 to EHLO the client must fall back to HELO and still send.
        row("EHLO refused, HELO", 0, "",
            greeting() +
                QStringList{"C: EHLO client.test", "S: 502 5.5.2 Error: command not recognized",
                            "C: HELO client.test", "S: 250 server.test"} +
                fullSend(),
            allTexts, true);
        row("AUTH LOGIN", 0, "", greeting() + ehlo({"AUTH PLAIN LOGIN"}) + authLogin() + fullSend(),
            allTexts, true);
        row("AUTH= form of old servers", 0, "",
            greeting() + ehlo({"AUTH=LOGIN"}) + authLogin() + fullSend(), allTexts, true);
        // CRAM-MD5 is offered as well, but the expected logon is AUTH PLAIN with its response on
        // the command line.
        row("AUTH PLAIN when LOGIN is not offered", 0, "",
            greeting() + ehlo({"AUTH PLAIN CRAM-MD5"}) +
                QStringList{"C: AUTH PLAIN AGFubkBleGFtcGxlLm9yZwBzZWNyZXQ=", "S: 235 2.7.0 Ok"} +
                fullSend(),
            allTexts, true);
        // Only CRAM-MD5 is offered: the client skips logon and still sends.
        row("no logon when no known mechanism", 0, "",
            greeting() + ehlo({"AUTH CRAM-MD5"}) + fullSend(), allTexts, true);
        // 535 maps to the bad-credentials message, and the session still ends with QUIT.
        row("535 at AUTH", 0, "",
            greeting() + ehlo({"AUTH LOGIN"}) +
                authLogin("535 5.7.8 Error: authentication failed") + quit(),
            {Connecting, Authenticating, "error: Invalid username or password."}, false);
        // Other AUTH refusals give the generic message with the reply code appended, here 534.
        row("534 at AUTH", 0, "",
            greeting() + ehlo({"AUTH LOGIN"}) +
                authLogin("534 5.7.9 Please log in with your web browser") + quit(),
            {Connecting, Authenticating, "error: Could not authenticate.534"}, false);
        row("AUTH LOGIN refused at once", 0, "",
            greeting() + ehlo({"AUTH LOGIN"}) +
                QStringList{"C: AUTH LOGIN", "S: 504 5.5.4 Unrecognized"} + quit(),
            {Connecting, Authenticating, "error: Could not authenticate.504"}, false);
        // After the TLS handshake the client must send EHLO again. It then uses that second
        // reply's AUTH LOGIN and SIZE 100000.
        row("STARTTLS and AUTH LOGIN", 2, "localhost",
            greeting() + ehlo({"STARTTLS"}) +
                QStringList{"C: STARTTLS", "S: 220 2.0.0 Ready to start TLS", "TLS"} +
                ehlo({"AUTH LOGIN", "SIZE 100000"}) + authLogin() + Envelope(true) + Content() +
                quit(),
            allTexts, true);
        // In mode 2, a server that offers no STARTTLS ends the session before any logon, with no
        // code appended.
        row("no STARTTLS offered in mode 2", 2, "localhost",
            greeting() + ehlo({"AUTH LOGIN"}) + quit(),
            {Connecting, Authenticating, "error: Could not authenticate."}, false);
        row("STARTTLS refused", 2, "localhost",
            greeting() + ehlo({"STARTTLS"}) +
                QStringList{"C: STARTTLS", "S: 454 4.7.0 TLS not available"} + quit(),
            {Connecting, Authenticating, "error: Could not authenticate.454"}, false);
        // The handshake fails on the host name, so the expected log stops there without QUIT.
        row("certificate for another name after STARTTLS", 2, "other",
            greeting() + ehlo({"STARTTLS"}) +
                QStringList{"C: STARTTLS", "S: 220 2.0.0 Ready", "TLS failed"},
            {Connecting, Authenticating,
             "error: The certificate of the SMTP server localhost could not be verified: hostname "
             "mismatch."},
            false);
        row("TLS at connect", 1, "localhost",
            QStringList{"TLS"} + greeting() + ehlo({"AUTH LOGIN"}) + authLogin() + fullSend(),
            allTexts, true);
        row("SSL is TLS at connect", 3, "localhost",
            QStringList{"TLS"} + greeting() + ehlo({}) + fullSend(), allTexts, true);
        // Two error events: the certificate error, then the general connect failure.
        row("certificate for another name at connect", 1, "other", {"TLS failed"},
            {Connecting,
             "error: The certificate of the SMTP server localhost could not be verified: hostname "
             "mismatch.",
             CouldNotConnect},
            false);
        // A refused greeting ends the log at once. CouldNotConnect is expected twice, once as text
        // and once as error.
        row("greeting refused", 0, "", {"S: 554 5.3.2 No service"},
            {Connecting, CouldNotConnect, CouldNotConnect}, false);
        // 530 to MAIL maps to the TLS-required error, and QUIT still follows.
        row("530 at MAIL", 0, "",
            greeting() + ehlo({}) +
                QStringList{mailFrom(false), "S: 530 5.7.0 Must issue a STARTTLS command first"} +
                quit(),
            {Connecting, Authenticating, Sending, "error: TLS requried."}, false);
        // Pipelined, the 530 to MAIL decides the error. The three 503 replies that follow it do
        // not change the message.
        row("530 at MAIL, pipelined", 0, "",
            greeting() + ehlo({"PIPELINING"}) +
                QStringList{mailFrom(false), "C: RCPT TO:<bob@example.net>",
                            "C: RCPT TO:<cy@example.com>", "C: DATA",
                            "S: 530 5.7.0 Authentication required",
                            "S: 503 5.5.1 Error: need MAIL command",
                            "S: 503 5.5.1 Error: need MAIL command",
                            "S: 503 5.5.1 Error: need RCPT command"} +
                quit(),
            {Connecting, Authenticating, Sending, "error: TLS requried."}, false);
        // The first refused recipient stops the envelope: the second RCPT is never sent.
        row("recipient refused", 0, "",
            greeting() + ehlo({}) +
                QStringList{mailFrom(false), "S: 250 2.1.0 Ok", "C: RCPT TO:<bob@example.net>",
                            "S: 550 5.1.1 User unknown"} +
                quit(),
            {Connecting, Authenticating, Sending, "error: Could not send message."}, false);
        // DATA was accepted although a recipient was not: only dropping the connection keeps an
        // unfinished message from being delivered to the others.
        row("DATA accepted after a refused recipient, pipelined", 0, "",
            greeting() + ehlo({"PIPELINING"}) +
                QStringList{mailFrom(false), "C: RCPT TO:<bob@example.net>",
                            "C: RCPT TO:<cy@example.com>", "C: DATA", "S: 250 2.1.0 Ok",
                            "S: 550 5.1.1 User unknown", "S: 250 2.1.5 Ok", "S: 354 go ahead"},
            {Connecting, Authenticating, Sending, "error: Could not send message."}, false);
        // 20 is below the 35 bytes of the small message. The client stops before MAIL FROM, and
        // the error names both numbers.
        row("SIZE too small", 0, "", greeting() + ehlo({"SIZE 20"}) + quit(),
            {Connecting, Authenticating, Sending,
             QStringLiteral(
                 "error: The message is too large for the SMTP server: it has %1 bytes, the server "
                 "accepts at most 20 bytes.")
                 .arg(PlainSize)},
            false);
        // mid(0, 5) keeps the four text lines and the final dot. The server then answers 554 in
        // place of the 250.
        row("message refused after the text", 0, "",
            greeting() + ehlo({}) + Envelope() + Content().mid(0, 5) +
                QStringList{"S: 554 5.7.1 Spam"} + quit(),
            {Connecting, Authenticating, Sending, "error: Could not send message."}, false);

        // User "ann" has no at sign. AUTH LOGIN is offered, yet the expected log holds no AUTH,
        // only the server's 530 to MAIL.
        QTest::newRow("address without at sign: no logon, 530 at MAIL")
            << 0 << QString() << QStringLiteral("ann") << true << QString() << "small" << 5000
            << greeting() + ehlo({"AUTH LOGIN"}) +
                   QStringList{mailFrom(false), "S: 530 5.7.0 Authentication required"} + quit()
            << QStringList{Connecting, Authenticating, Sending, "error: TLS requried."} << false
            << QString();
        // With UseUsernameWithoutServer set, the logon name differs from authLogin()'s, so this
        // row spells out the whole AUTH LOGIN exchange.
        QTest::newRow("logon name before the at sign")
            << 0 << QString() << ann << true << QString() << "small" << 5000
            << greeting() + ehlo({"AUTH LOGIN"}) +
                   QStringList{"C: AUTH LOGIN",       "S: 334 VXNlcm5hbWU6", "C: YW5u",
                               "S: 334 UGFzc3dvcmQ6", "C: c2VjcmV0",         "S: 235 2.7.0 Ok"} +
                   fullSend()
            << allTexts << true << QString();
        // With SMTPUTF8 offered, MAIL FROM carries the SMTPUTF8 parameter and the non-ASCII
        // recipient appears in the log as written.
        QTest::newRow("non-ASCII recipient with SMTPUTF8")
            << 0 << QString() << ann << false << QString() << "utf8" << 5000
            << greeting() + ehlo({"SMTPUTF8"}) +
                   QStringList{"C: MAIL FROM:<ann@example.org> SMTPUTF8",
                               "S: 250 2.1.0 Ok",
                               QStringLiteral("C: RCPT TO:<j\u00f6rg@b\u00fccher.example>"),
                               "S: 250 2.1.5 Ok",
                               "C: DATA",
                               "S: 354 go ahead"} +
                   Content() + quit()
            << allTexts << true << QString();
        // The recipient holds CRLF and a second RCPT command. The expected log goes straight from
        // EHLO to QUIT, so nothing of it is sent.
        QTest::newRow("line break in a recipient never reaches the server")
            << 0 << QString() << ann << false << QString() << "line break" << 5000
            << greeting() + ehlo({}) + quit()
            << QStringList{Connecting, Authenticating, Sending, "error: Could not send message."}
            << false << QString();
        // The big message keeps the client writing while the script closes the connection after
        // the first text line.
        QTest::newRow("connection dropped in DATA")
            << 0 << QString() << ann << false << QString() << "big" << 5000
            << greeting() + ehlo({}) + Envelope() + QStringList{"C: Subject: Test", "CLOSE"}
            << QStringList{Connecting, Authenticating, Sending, "error: Could not send message."}
            << false << QString();
        // A 300 ms reply limit against a server that never sends its greeting. The 3000 ms bound
        // in conversation() applies here.
        QTest::newRow("server that never answers")
            << 0 << QString() << ann << false << QString() << "small" << 300 << QStringList{"HANG"}
            << QStringList{Connecting, CouldNotConnect, CouldNotConnect} << false << QString();
        // mid(6) strips the "text: " prefix, so Cancel is clicked when "Connecting to SMTP
        // server..." is reported. No event follows it.
        QTest::newRow("cancel while connecting")
            << 0 << QString() << ann << false << Connecting.mid(6) << "small" << 5000
            << greeting() + ehlo({"AUTH LOGIN"}) + quit() << QStringList{Connecting} << false
            << QString();
        // Cancel on Authenticating, after the STARTTLS upgrade. The expected log still holds the
        // logon and ends with QUIT.
        QTest::newRow("cancel while authenticating")
            << 2 << QStringLiteral("localhost") << ann << false << Authenticating.mid(6) << "small"
            << 5000
            << greeting() + ehlo({"STARTTLS"}) +
                   QStringList{"C: STARTTLS", "S: 220 2.0.0 Ready", "TLS"} + ehlo({"AUTH LOGIN"}) +
                   authLogin() + quit()
            << QStringList{Connecting, Authenticating} << false << QString();
        // The text has gone, but not the final ".": the server delivers nothing.
        QTest::newRow("cancel during the upload: dropped before the final dot")
            << 0 << QString() << ann << false << RecordingObserver::DuringUpload << "small" << 5000
            << greeting() + ehlo({"AUTH LOGIN"}) + authLogin() + Envelope() + Content().mid(0, 4) +
                   QStringList{"HANG"}
            << QStringList{Connecting, Authenticating, Sending} << false << QString();

        // Error shown when a password would cross an unencrypted connection to a server that is
        // not treated as local.
        const QString refused =
            QStringLiteral("error: The password would be sent unencrypted, so the logon was not "
                           "attempted. Choose TLS in the mail settings.");
        // "remote" clears trustLoopback. AUTH is offered, the logon is refused before any AUTH
        // command, and only QUIT follows.
        QTest::newRow("AUTH over a plain connection to a server elsewhere: refused")
            << 0 << QString() << ann << false << QString() << "small" << 5000
            << greeting() + ehlo({"AUTH PLAIN LOGIN"}) + quit()
            << QStringList{Connecting, Authenticating, refused} << false << "remote";
        // The refusal applies only when a logon would happen. Without AUTH offered, the send goes
        // ahead.
        QTest::newRow("a server elsewhere without AUTH: no logon, no refusal")
            << 0 << QString() << ann << false << QString() << "small" << 5000
            << greeting() + ehlo({}) + fullSend() << allTexts << true << "remote";
        // allowPlainTextLogon lets the same remote, unencrypted logon go ahead.
        QTest::newRow("plain-text logon allowed by the setting")
            << 0 << QString() << ann << false << QString() << "small" << 5000
            << greeting() + ehlo({"AUTH LOGIN"}) + authLogin() + fullSend() << allTexts << true
            << "remote, allowed";
        // After STARTTLS the connection is encrypted, so a remote server gets the password without
        // the setting.
        QTest::newRow("STARTTLS first: the password goes encrypted")
            << 2 << QStringLiteral("localhost") << ann << false << QString() << "small" << 5000
            << greeting() + ehlo({"STARTTLS"}) +
                   QStringList{"C: STARTTLS", "S: 220 2.0.0 Ready", "TLS"} + ehlo({"AUTH LOGIN"}) +
                   authLogin() + fullSend()
            << allTexts << true << "remote";
        // One byte every 100 ms: each read is quick, the whole greeting is not.
        QTest::newRow("reply time limit holds for the whole reply")
            << 0 << QString() << ann << false << QString() << "small" << 600
            << QStringList{"DRIP: 220 server.test ESMTP at a crawl, one byte at a time"}
            << QStringList{Connecting, CouldNotConnect, CouldNotConnect} << false << QString();
        // The server has the whole message and is slow to say so: Cancel waits for its answer,
        // and the message it accepted is reported as sent.
        QTest::newRow("cancel after the final dot: the late reply decides")
            << 0 << QString() << ann << false << RecordingObserver::AfterUpload << "small" << 5000
            << greeting() + ehlo({}) + Envelope() + Content().mid(0, 5) +
                   QStringList{"SLEEP: 1.5", "S: 250 2.0.0 Ok: queued"} + quit()
            << QStringList{Connecting, Authenticating, Sending} << true << QString();
        // RFC 5321 4.5.3.2.6: the reply to the final "." gets 10 minutes, not the reply limit.
        QTest::newRow("the final dot's reply may take longer than the reply limit")
            << 0 << QString() << ann << false << QString() << "small" << 600
            << greeting() + ehlo({}) + Envelope() + Content().mid(0, 5) +
                   QStringList{"SLEEP: 1.5", "S: 250 2.0.0 Ok: queued"} + quit()
            << allTexts << true << QString();
        // With a 10000 ms reply limit, the 3000 ms bound shows that Cancel does not wait for the
        // timeout.
        QTest::newRow("cancel while waiting for the greeting stops at once")
            << 0 << QString() << ann << false << Connecting.mid(6) << "small" << 10000
            << QStringList{"HANG"} << QStringList{Connecting} << false << QString();
    }

    // Fetches the row, picks the message and fills %SIZE% into the script. It then starts the
    // peer, configures the transport, delivers with timing and checks the log, events, Status and
    // progress.
    void conversation()
    {
        QFETCH(int, secureType);
        QFETCH(QString, certificate);
        QFETCH(QString, userName);
        QFETCH(bool, withoutServer);
        QFETCH(QString, cancelAt);
        QFETCH(QString, messageKind);
        QFETCH(int, replyLimitMs);
        QFETCH(QStringList, script);
        QFETCH(QStringList, events);
        QFETCH(bool, sent);
        QFETCH(QString, logonPolicy);

        // "line break" puts CRLF and a second RCPT command into one recipient address.
        const mv::SmtpMessage message =
            messageKind == u"big"    ? bigMessage()
            : messageKind == u"utf8" ? messageTo({QStringLiteral("j\u00f6rg@b\u00fccher.example")})
            : messageKind == u"line break"
                ? messageTo({QStringLiteral("bob@example.net>\r\nRCPT TO:<eve@example.com")})
                : smallMessage();
        // The announced SIZE is message.size, the unstuffed size, e.g. 35 rather than 36.
        script.replaceInStrings(QStringLiteral("%SIZE%"), QString::number(message.size));
        const QString scriptFile = m_folder.filePath(QStringLiteral("script.txt"));
        const QString logFile = m_folder.filePath(QStringLiteral("log.txt"));
        QVERIFY(writeLines(scriptFile, script));
        // The folder is shared by every row, so an old log must not be compared by mistake.
        QFile::remove(logFile);

        QStringList arguments{"--script", scriptFile, "--log", logFile};
        // "localhost" gives a certificate that matches the host name used below, and "other" gives
        // one that does not. An empty value starts the peer without TLS material.
        if (certificate == u"localhost")
            arguments << "--cert" << m_certificates.serverCert << "--key"
                      << m_certificates.serverKey;
        if (certificate == u"other")
            arguments << "--cert" << m_certificates.otherCert << "--key" << m_certificates.otherKey;
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(ScriptedServer, arguments, &error), qPrintable(error));

        mv::MailSettings settings;
        settings.UserName = userName;
        settings.Password = QStringLiteral("secret");
        settings.SMTPServer = QStringLiteral("localhost");
        settings.SMTPPort = server.port();
        settings.SecureConnectionType = secureType;
        settings.UseUsernameWithoutServer = withoutServer;
        mv::SmtpTransport transport;
        // Connect timeout 5000 ms, then the row's reply limit, the test CA file and "client.test",
        // the EHLO name the scripts expect.
        transport.options = {5000, replyLimitMs, m_certificates.caFile,
                             QStringLiteral("client.test")};
        // An empty policy keeps the loopback server treated as local. Only "remote, allowed" also
        // sets allowPlainTextLogon.
        transport.options.trustLoopback = !logonPolicy.startsWith(u"remote");
        transport.options.allowPlainTextLogon = logonPolicy.endsWith(u"allowed");
        QVERIFY(mv::configureTransport(transport, settings));
        RecordingObserver observer;
        // The observer clicks Cancel when it reports this text. The two RecordingObserver
        // constants mark points in the upload instead.
        observer.cancelAtText = cancelAt;

        QElapsedTimer timer;
        timer.start();
        const Status result = mv::deliverMessage(transport, message, observer);
        // Neither a slow reply nor Cancel may keep the caller waiting for long.
        QVERIFY2(timer.elapsed() <
                     ((replyLimitMs < 1000 || !cancelAt.isEmpty()) && !sent ? 3000 : 15000),
                 qPrintable(QString::number(timer.elapsed())));
        // While waiting on the network the caller's events keep being processed.
        if (replyLimitMs < 1000)
            QVERIFY2(observer.pendingEventCalls >= 5,
                     qPrintable(QString::number(observer.pendingEventCalls)));

        // The peer must exit with 0. Its log must then equal the script line for line, since the
        // script column is also the expected log.
        QCOMPARE(server.finish(), 0);
        QCOMPARE(readLines(logFile), script);
        QCOMPARE(observer.events, events);
        QCOMPARE(result.ok(), sent);
        // Cancelled only if Cancel was clicked and the message did not go. A late 250 after Cancel
        // counts as sent.
        QCOMPARE(result.cancelled(), !cancelAt.isEmpty() && !sent);
        // One failure message per error event. The certificate failure at connect, for instance,
        // gives two.
        QCOMPARE(result.failure().messages().size(),
                 events.filter(QStringLiteral("error: ")).size());
        // Every outcome, sent, failed or cancelled, must leave the client disconnected.
        QVERIFY(!transport.client.isConnected());
        const QString details = result.failure().details().join(u'\n');
        // Neither the password "secret" nor the string c2VjcmV0 from the logon exchange may appear
        // in the failure details.
        QVERIFY(!details.contains(u"secret") && !details.contains(u"c2VjcmV0"));
        if (sent) {
            // 39 for the small message: its 36 wire bytes plus the three of the closing ".\r\n".
            // The last progress report must reach exactly this total.
            QCOMPARE(observer.workTotal, message.wireSize + 3);
            QCOMPARE(observer.lastWork, observer.workTotal);
        }
    }

    void connectionFailures_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing listens") << "127.0.0.1"
                                         << "Connection refused.";
        // The space makes the name invalid before any lookup.
        QTest::newRow("no valid host name") << "smtp server.example"
                                            << "Invalid SMTP server name.";
        QTest::newRow("unknown host") << "no-such-host.mailvane.invalid"
                                      << "Host not found.";
    }
    void connectionFailures()
    {
        QFETCH(QString, host);
        QFETCH(QString, message);
        mv::MailSettings settings;
        settings.UserName = QStringLiteral("ann@example.org");
        settings.SMTPServer = host;
        settings.SMTPPort = unusedLoopbackPort();
        mv::SmtpTransport transport;
        mv::configureTransport(transport, settings);
        RecordingObserver observer;
        const Status result = mv::deliverMessage(transport, smallMessage(), observer);
        // Names under .invalid never resolve. If the resolver itself fails with "Temporary
        // failure", the row is skipped instead of failed.
        if (host.endsWith(u".invalid") &&
            result.failure().details().value(0).contains(u"Temporary failure"))
            QSKIP("the resolver itself fails here");
        // Each failure gives its own error text first, then the general CouldNotConnect.
        QCOMPARE(observer.events, (QStringList{Connecting, "error: " + message, CouldNotConnect}));
        QVERIFY(!result.ok());
    }

    // Progress counts what the server has taken, not what this machine's buffers hold: against a
    // server that reads slowly through a small window it never runs ahead of the server's own
    // count by more than the little the server's kernel holds for it, and it moves in many steps.
    void progressFollowsASlowServer_data()
    {
        QTest::addColumn<int>("secureType");
        QTest::newRow("plain") << 0;
        QTest::newRow("TLS at connect") << 1;
    }
    void progressFollowsASlowServer()
    {
        QFETCH(int, secureType);
        constexpr int Lines = 768; // 768 KB, about two seconds at the server's pace
        // 1000 bytes per line, so the message is 36 + 768 × 1000 = 768036 bytes.
        static const QByteArray line = QByteArray(998, 'y') + "\r\n";
        mv::SmtpMessage message = smallMessage();
        message.size = message.wireSize = WireText.size() + qint64(Lines) * line.size();
        message.write = [](const mv::SmtpChunkSink& sink) -> mv::Status {
            if (!sink(WireText.constData(), WireText.size()))
                return mv::Failure{};
            // 48 blocks of 16 lines each.
            const QByteArray block = line.repeated(16);
            for (int i = 0; i < Lines / 16; ++i) {
                if (!sink(block.constData(), block.size()))
                    return mv::Failure{};
            }
            return {};
        };
        // SLOWTEXT stands where the text lines would be logged. After the text, the 250 and QUIT
        // follow as usual.
        const QStringList script = (secureType == 1 ? QStringList{"TLS"} : QStringList()) +
                                   greeting() + ehlo({}) + Envelope() +
                                   QStringList{"SLOWTEXT", "S: 250 2.0.0 Ok: queued"} + quit();
        const QString scriptFile = m_folder.filePath(QStringLiteral("script.txt"));
        const QString logFile = m_folder.filePath(QStringLiteral("log.txt"));
        const QString countFile = m_folder.filePath(QStringLiteral("count.txt"));
        QVERIFY(writeLines(scriptFile, script));
        QFile::remove(logFile);
        QFile::remove(countFile);
        // The server gets a 4096-byte receive buffer and writes its running count of received
        // bytes to countFile.
        QStringList arguments{"--script",         scriptFile, "--log",   logFile,
                              "--receive-buffer", "4096",     "--count", countFile};
        if (secureType == 1)
            arguments << "--cert" << m_certificates.serverCert << "--key"
                      << m_certificates.serverKey;
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(ScriptedServer, arguments, &error), qPrintable(error));

        // SmtpClient is used directly, with no transport or observer, so the callback sees every
        // progress report as made.
        mv::SmtpClientOptions options;
        options.tls.extraCaFile = m_certificates.caFile;
        options.ehloDomain = QStringLiteral("client.test");
        mv::SmtpClient client(options);
        QList<qint64> reported;
        qint64 worstLead = 0;
        qint64 worstAt = 0;
        bool wrongTotal = false;
        // The same total as in conversation(): wire size plus the three bytes of the closing dot
        // line.
        const qint64 total = message.wireSize + 3;
        try {
            client.connectToServer(QStringLiteral("localhost"), server.port(),
                                   secureType == 1 ? mv::SmtpSecurity::TlsAtConnect
                                                   : mv::SmtpSecurity::None);
            client.sendMail(message, [&](qint64 sent, qint64 all) {
                // Every report must carry the same total. One wrong value sets the flag for good.
                wrongTotal = wrongTotal || all != total;
                // Read after the progress was worked out: the server's count can only be higher.
                const qint64 atServer = serverCount(countFile);
                // Keeps the largest lead of reported bytes over the server's count, and the report
                // at which it happened.
                if (sent - atServer > worstLead) {
                    worstLead = sent - atServer;
                    worstAt = sent;
                }
                reported.append(sent);
            });
            client.quit();
        } catch (const mv::SmtpError& failure) {
            QFAIL(qPrintable(failure.detail()));
        }
        QCOMPARE(server.finish(), 0);
        QStringList expected = script;
        // 772 lines: the 768 long lines plus the four of WireText.
        expected.replaceInStrings(QStringLiteral("SLOWTEXT"),
                                  QStringLiteral("TEXT %1 lines").arg(Lines + 4));
        QCOMPARE(readLines(logFile), expected);

        qInfo("%lld progress reports; the furthest ahead of the server: %lld bytes at %lld",
              qint64(reported.size()), worstLead, worstAt);
        QVERIFY(!wrongTotal);
        QVERIFY(!reported.isEmpty());
        QCOMPARE(reported.last(), total);
        // Starts at 1 for the first report. Each strict increase adds a step, and equal reports
        // are allowed but not counted.
        qsizetype steps = 1;
        for (qsizetype i = 1; i < reported.size(); ++i) {
            QVERIFY(reported[i] >= reported[i - 1]);
            steps += reported[i] > reported[i - 1] ? 1 : 0;
        }
        // The server's kernel acknowledges what it holds for the server before the server reads
        // it: a small window's worth, plus a TLS record the server's library has taken whole.
        QVERIFY2(worstLead <= 64 * 1024, qPrintable(QString::number(worstLead)));
        // At least 20 rising reports, so progress moves in many steps rather than a few jumps.
        QVERIFY2(steps >= 20, qPrintable(QString::number(steps)));
    }

  private:
    // The server's running byte count. It is 0 while the file cannot be opened, which can only
    // make the measured lead larger.
    static qint64 serverCount(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return file.readAll().trimmed().toLongLong();
    }

    // A missing log becomes a single "(no log)" line, so the comparison fails with a readable
    // value. Empty lines are dropped.
    static QStringList readLines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no log)")};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // One folder for the whole class. The script, log and count files are overwritten by each row.
    QTemporaryDir m_folder;
    TestCertificates m_certificates;
};

// The test needs no GUI application object.
QTEST_GUILESS_MAIN(TestSmtpConversations)
#include "tst_SmtpConversations.moc"
