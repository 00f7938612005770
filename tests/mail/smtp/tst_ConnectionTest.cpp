/*
 * Runs testConnection against two local Python SMTP servers and checks what it returns, what it
 * tells its observer and what the server saw. A scripted server replays a list of lines and logs
 * the exchange, and the log must match that list exactly, so a test that sent MAIL, RCPT or DATA
 * would fail. A full server with a fixed user and password checks real logons and must leave its
 * inbox folder empty. Certificates made once per run give the servers their keys and the client
 * its CA file, and a last case dials a closed loopback port.
 */
#include "mail/smtp/ConnectionTest.h"
#include "tests/mail/smtp/RecordingObserver.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpScript.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TestCertificates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testsupport::authLogin;
using testsupport::ehlo;
using testsupport::greeting;
using testsupport::PythonPeer;
using testsupport::quit;
using testsupport::TestCertificates;
using testsupport::unusedLoopbackPort;
using testsupport::writeLines;
namespace Text = mv::ConnectionTestText;

namespace {

// What the test's window shows: what worked, or the failure.
QString shownText(const mv::Result<QString>& result)
{
    // A successful test carries its message as the value and a failed one as the error; the rows
    // compare against either through this one text.
    return result.ok() ? result.value() : result.error();
}

// Both server scripts are loaded once, at program start, and handed to each Python peer.
const QString ScriptedServer = testsupport::scriptedSmtpServerScript();
const QString RealServer = testsupport::aiosmtpdServerScript();

// The "text: " prefix matches what RecordingObserver writes for each progress text.
const QString Connecting = QStringLiteral("text: Connecting to SMTP server...");
const QString Authenticating = QStringLiteral("text: Authenticate...");
const QString Disconnecting = QStringLiteral("text: Start disconnecting...");

const QString Ann = QStringLiteral("ann@example.org");

QStringList readLines(const QString& path)
{
    QFile file(path);
    // An unreadable log yields an empty list, which then fails the comparison with any non-empty
    // script.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that ends in a newline splits into a final empty entry, which is dropped so the list
    // matches the script line for line.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestConnectionTest : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        // Every case needs the server certificate, key and CA file, so a failure here stops the
        // whole run.
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
    }

    // The whole conversation, as the server logged it: never MAIL, RCPT or DATA.
    void conversation_data()
    {
        QTest::addColumn<int>("secureType");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("cancelWhileConnecting");
        QTest::addColumn<QStringList>("script"); // also the expected log
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message");

        const QStringList allTexts{Connecting, Authenticating, Disconnecting};
        QTest::newRow("logon, then QUIT")
            << 0 << Ann << false << greeting() + ehlo({"AUTH LOGIN"}) + authLogin() + quit()
            << allTexts << true << Text::kLoggedOnUnencrypted.arg("localhost", Ann);
        // The STARTTLS exchange sits in the script between the two EHLO rounds.
        QTest::newRow("STARTTLS, logon, QUIT")
            << 2 << Ann << false
            << greeting() + ehlo({"STARTTLS"}) +
                   QStringList{"C: STARTTLS", "S: 220 2.0.0 Ready", "TLS"} + ehlo({"AUTH LOGIN"}) +
                   authLogin() + quit()
            << allTexts << true << Text::kLoggedOnEncrypted.arg("localhost", Ann, "TLSv1.3");
        QTest::newRow("wrong password")
            << 0 << Ann << false
            << greeting() + ehlo({"AUTH LOGIN"}) +
                   authLogin("535 5.7.8 Error: authentication failed") + quit()
            << allTexts << false << "Invalid username or password.";
        // With no TLS chosen, a server that offers STARTTLS but no AUTH ends in a failure saying
        // the logon needs TLS.
        QTest::newRow("logon kept behind STARTTLS")
            << 0 << Ann << false << greeting() + ehlo({"STARTTLS", "SIZE 1000"}) + quit()
            << allTexts << false << Text::kLogonOnlyAfterTls.arg("localhost");
        // A server without AUTH, like the missing user name below, still counts as success, with a
        // message saying no logon took place.
        QTest::newRow("server without logon")
            << 0 << Ann << false << greeting() + ehlo({"SIZE 1000"}) + quit() << allTexts << true
            << Text::kNoLogonOffered.arg("localhost");
        QTest::newRow("no user name")
            << 0 << QString() << false << greeting() + ehlo({"AUTH LOGIN"}) + quit() << allTexts
            << true << Text::kNoLogonName.arg("localhost");
        QTest::newRow("greeting refused")
            << 0 << Ann << false << QStringList{"S: 554 5.3.2 No service"}
            << QStringList{Connecting} << false
            << "Could not connect to SMTP server or SMTP server name is invalid.";
        // HANG keeps the server silent after the connect, so only the cancel set at the connecting
        // text can end the wait.
        QTest::newRow("cancel while waiting for the greeting")
            << 0 << Ann << true << QStringList{"HANG"} << QStringList{Connecting} << false
            << QString();
    }

    void conversation()
    {
        QFETCH(int, secureType);
        QFETCH(QString, userName);
        QFETCH(bool, cancelWhileConnecting);
        QFETCH(QStringList, script);
        QFETCH(QStringList, events);
        QFETCH(bool, succeeded);
        QFETCH(QString, message);

        const QString scriptFile = m_folder.filePath(QStringLiteral("script.txt"));
        const QString logFile = m_folder.filePath(QStringLiteral("log.txt"));
        QVERIFY(writeLines(scriptFile, script));
        // The old log is removed first so that one left by an earlier row cannot satisfy the
        // comparison.
        QFile::remove(logFile);
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(ScriptedServer,
                              {"--script", scriptFile, "--log", logFile, "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey},
                              &error),
                 qPrintable(error));

        mv::MailSettings settings;
        settings.UserName = userName;
        settings.Password = QStringLiteral("secret");
        settings.SMTPServer = QStringLiteral("localhost");
        settings.SMTPPort = server.port();
        settings.SecureConnectionType = secureType;
        mv::TransportOptions options{5000, 5000, m_certificates.caFile,
                                     QStringLiteral("client.test")};
        RecordingObserver observer;
        if (cancelWhileConnecting)
            observer.cancelAtText = Connecting.mid(6);

        QElapsedTimer timer;
        timer.start();
        const mv::Result<QString> result = mv::testConnection(settings, options, observer);
        // The bound applies to every row, including the hang, where only the cancel can keep it.
        QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));

        // The peer must exit with status 0 once the conversation is over.
        QCOMPARE(server.finish(), 0);
        QCOMPARE(readLines(logFile), script);
        QCOMPARE(observer.events, events);
        QCOMPARE(result.ok(), succeeded);
        QCOMPARE(result.cancelled(), cancelWhileConnecting);
        QCOMPARE(shownText(result), message);
        // The failure detail is searched for the password and for a second literal, and neither
        // may appear.
        QVERIFY(!result.failure().detail.contains(u"secret") &&
                !result.failure().detail.contains(u"c2VjcmV0"));
    }

    // Against the project's real server: the logon is checked and nothing is delivered.
    void realServer_data()
    {
        QTest::addColumn<QString>("mode");     // the server's
        QTest::addColumn<int>("secureType");   // the client's
        QTest::addColumn<QString>("password"); // the client's
        QTest::addColumn<bool>("trustCa");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message"); // a prefix for the certificate failure
        QTest::newRow("STARTTLS, right password")
            << "starttls" << 2 << "secret" << true << true
            << Text::kLoggedOnEncrypted.arg("127.0.0.1", Ann, "TLSv1.3");
        QTest::newRow("STARTTLS, wrong password")
            << "starttls" << 2 << "wrong" << true << false << "Invalid username or password.";
        QTest::newRow("TLS at connect, right password")
            << "tls" << 3 << "secret" << true << true
            << Text::kLoggedOnEncrypted.arg("127.0.0.1", Ann, "TLSv1.3");
        QTest::newRow("TLS chosen as none") << "starttls" << 0 << "secret" << true << false
                                            << Text::kLogonOnlyAfterTls.arg("127.0.0.1");
        QTest::newRow("CA not trusted")
            << "starttls" << 2 << "secret" << false << false
            << "The certificate of the SMTP server 127.0.0.1 could not be verified: ";
    }

    void realServer()
    {
        QFETCH(QString, mode);
        QFETCH(int, secureType);
        QFETCH(QString, password);
        QFETCH(bool, trustCa);
        QFETCH(bool, succeeded);
        QFETCH(QString, message);

        // One inbox per data tag keeps mail from one row out of another row's empty-folder check.
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(inbox));
        PythonPeer server;
        QString error;
        QVERIFY2(
            server.start(RealServer,
                         {"--mode", mode, "--folder", inbox, "--cert", m_certificates.serverCert,
                          "--key", m_certificates.serverKey, "--user", Ann, "--password", "secret"},
                         &error),
            qPrintable(error));
        mv::MailSettings settings;
        settings.UserName = Ann;
        settings.Password = password;
        settings.SMTPServer = QStringLiteral("127.0.0.1");
        settings.SMTPPort = server.port();
        settings.SecureConnectionType = secureType;
        mv::TransportOptions options;
        // An empty CA file leaves the server's test certificate unverifiable, which gives the
        // CA-not-trusted failure.
        options.extraCaFile = trustCa ? m_certificates.caFile : QString();
        // A plain DeliveryObserver is enough, since this test only looks at the result.
        mv::DeliveryObserver quiet;
        const mv::Result<QString> result = mv::testConnection(settings, options, quiet);
        server.stop();

        QCOMPARE(result.ok(), succeeded);
        QVERIFY(!result.cancelled());
        // A message that ends in a space is only a prefix, because the verification detail after
        // it varies.
        if (message.endsWith(u' '))
            QVERIFY2(shownText(result).startsWith(message), qPrintable(shownText(result)));
        else
            QCOMPARE(shownText(result), message);
        // An empty inbox shows that nothing was delivered, even after a good logon.
        QCOMPARE(QDir(inbox).entryList(QDir::Files), QStringList());
    }

    void refusedConnection()
    {
        mv::MailSettings settings;
        settings.UserName = Ann;
        settings.SMTPServer = QStringLiteral("127.0.0.1");
        // A port with no listener gives a refused connection at once.
        settings.SMTPPort = unusedLoopbackPort();
        mv::DeliveryObserver quiet;
        const mv::Result<QString> result = mv::testConnection(settings, {}, quiet);
        QVERIFY(!result.ok());
        QCOMPARE(shownText(result), QStringLiteral("Connection refused."));
    }

  private:
    QTemporaryDir m_folder;
    TestCertificates m_certificates;
};

// The GUI-less main provides the core application the Python peers and timers run under.
QTEST_GUILESS_MAIN(TestConnectionTest)
#include "tst_ConnectionTest.moc"
