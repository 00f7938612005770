/*
 * Runs the connect, logon, send and disconnect steps of mv::SmtpSteps against an aiosmtpd sink
 * server, which initTestCase starts as a child process on a free loopback port. A StepObserver
 * records each progress text and byte count, and the tests raise its cancel flag between steps;
 * checkpoint() then returns false for good. Each test configures a fresh SmtpTransport for a plain
 * account with no logon through configureTransport. It then checks the order of the texts, the
 * work totals and that the client ends disconnected.
 */
#include "mail/smtp/SmtpSteps.h"

#include "mail/smtp/ConfigureTransport.h"
#include "settings/MailSettings.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

using mv::DeliveryObserver;
using mv::SmtpSteps;
using mv::SmtpTransport;
using mv::Status;

namespace {

// Progress texts the steps must show, compared character for character.
const QString Connecting = QStringLiteral("Connecting to SMTP server...");
const QString Authenticating = QStringLiteral("Authenticate...");
const QString Sending = QStringLiteral("Start sending...");
const QString Disconnecting = QStringLiteral("Start disconnecting...");

// Listening on LocalHost with no port lets the system pick a free one; the probe closes when it
// goes out of scope, so the returned port has no listener until someone binds it.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Records the progress texts; the test sets the cancel flag between two steps.
class StepObserver : public DeliveryObserver
{
  public:
    void showProgressText(const QString& text) override { texts.append(text); }
    // The totals start at -1, so a step that never reports work is visible in the comparisons.
    void workBegin(qint64 total) override { workTotal = total; }
    void work(qint64 sent) override { lastWork = sent; }
    // Polled by the steps; the test flips cancel directly between two calls.
    bool cancelRequested() override { return cancel; }

    QStringList texts;
    bool cancel = false;
    qint64 workTotal = -1;
    qint64 lastWork = -1;
};

mv::SmtpMessage smallMessage()
{
    // Static, so the write lambda can use it without a capture, and it outlives the returned
    // message.
    static const QByteArray text = "Subject: Steps\r\n\r\nHello\r\n";
    mv::SmtpMessage message;
    message.sender = QStringLiteral("ann@example.org");
    message.recipients = QStringList{QStringLiteral("bob@example.net")};
    message.size = message.wireSize = text.size();
    // Writes the whole text to the sink in one call; a false return from the sink becomes a
    // Failure status.
    message.write = [](const mv::SmtpChunkSink& sink) -> mv::Status {
        return sink(text.constData(), text.size()) ? mv::Status() : mv::Status(mv::Failure{});
    };
    return message;
}

} // namespace

// The steps delivery and the connection test share, against a real aiosmtpd on 127.0.0.1.
class TestSmtpSteps : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        m_port = freeLoopbackPort();
        // The server's stderr goes to the test output, so a failing start is visible.
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The aiosmtpd module runs with the Sink handler, which accepts and discards messages,
        // listening on the chosen port.
        m_server.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                        QStringLiteral("-c"), QStringLiteral("aiosmtpd.handlers.Sink"),
                        QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(m_port)});
        QVERIFY(m_server.waitForStarted());
        // Up once it takes a connection.
        bool up = false;
        // Up to 100 tries, each waiting up to 100 ms to connect and then 50 ms more, about 15 s in
        // all before giving up.
        for (int i = 0; i < 100 && !up; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            up = probe.waitForConnected(100);
            if (!up)
                QThread::msleep(50);
        }
        QVERIFY2(up, "aiosmtpd did not start");
    }

    void cleanupTestCase()
    {
        // kill is followed by waitForFinished, so the child is reaped before the process exits.
        m_server.kill();
        m_server.waitForFinished();
    }

    void everyStepInTurn()
    {
        SmtpTransport transport;
        configure(transport, m_port);
        StepObserver observer;
        {
            // Inner scope, so SmtpSteps is destroyed before the texts and connection state are
            // checked at 224 and 225.
            SmtpSteps steps(transport, observer);
            QVERIFY(steps.connect().ok());
            QVERIFY(steps.checkpoint());
            QVERIFY(steps.authenticate().ok());
            QVERIFY(steps.checkpoint());
            const mv::SmtpMessage message = smallMessage();
            const Status sent = steps.send(message);
            QVERIFY2(sent.ok(), qPrintable(sent.error() + u' ' + sent.failure().detail));
            steps.disconnect();
            // The announced total is wireSize plus 3 bytes, and the last work report reaches it
            // exactly.
            QCOMPARE(observer.workTotal, message.wireSize + 3);
            QCOMPARE(observer.lastWork, observer.workTotal);
        }
        QCOMPARE(observer.texts, (QStringList{Connecting, Authenticating, Sending, Disconnecting}));
        QVERIFY(!transport.client.isConnected());
    }

    // Cancel between connecting and the logon: the checkpoint stops the run, no later step
    // shows its text, and the goodbye is said without "Start disconnecting...".
    void cancelBetweenSteps()
    {
        SmtpTransport transport;
        configure(transport, m_port);
        StepObserver observer;
        SmtpSteps steps(transport, observer);
        QVERIFY(steps.connect().ok());
        QVERIFY(transport.client.isConnected());
        QVERIFY(!steps.wasCancelled());
        observer.cancel = true;
        // checkpoint reports the cancel as false and latches it in wasCancelled.
        QVERIFY(!steps.checkpoint());
        QVERIFY(steps.wasCancelled());
        observer.cancel = false; // the flag, once seen, stays
        QVERIFY(!steps.checkpoint());
        // disconnect still closes the connection after a cancel, but the texts show it adds none.
        steps.disconnect();
        QCOMPARE(observer.texts, QStringList{Connecting});
        QVERIFY(!transport.client.isConnected());
    }

    void failureCarriesTheStepsText()
    {
        SmtpTransport transport;
        // A fresh free port has no listener, so connecting is refused at once.
        configure(transport, freeLoopbackPort());
        StepObserver observer;
        SmtpSteps steps(transport, observer);
        const Status connected = steps.connect();
        QVERIFY(!connected.ok());
        QVERIFY(!connected.cancelled());
        // The failure carries a fixed, user-facing error text.
        QCOMPARE(connected.error(), QStringLiteral("Connection refused."));
        QVERIFY(!steps.wasCancelled());
    }

  private:
    // An account without a logon, on a plain connection.
    static void configure(SmtpTransport& transport, quint16 port)
    {
        mv::MailSettings settings;
        settings.SMTPServer = QStringLiteral("127.0.0.1");
        settings.SMTPPort = port;
        settings.SecureConnectionType = 0;
        transport.options.connectTimeoutMs = 5000;
        transport.options.replyTimeoutMs = 5000;
        transport.options.ehloDomain = QStringLiteral("client.test");
        // QVERIFY in a void helper returns only from configure; the calling test is marked failed
        // but goes on running.
        QVERIFY(mv::configureTransport(transport, settings));
    }

    QProcess m_server;
    quint16 m_port = 0;
};

// A QCoreApplication is enough for the sockets and the child process.
QTEST_GUILESS_MAIN(TestSmtpSteps)
#include "tst_SmtpSteps.moc"
