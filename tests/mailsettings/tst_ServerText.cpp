/*
 * Tests that text from outside the program is shown as the characters it is. That covers a server
 * profile's tile hint and a logon name that comes back in a connection test's result. Both texts
 * embed an <img> whose source is a pipe watched by ReadWatch, and each test requires that the pipe
 * was never opened. LogonServer serves the one SMTP session the connection test needs, on a
 * background thread.
 */
#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/ServerTileGrid.h"
#include "tests/support/ReadWatch.h"
#include "tests/support/ShownText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::shownText;
using testsupport::visibleToolTip;

// Text from servers and server profiles: the hints of the tiles (profiles are files from
// outside) and the replies a connection test shows. Text that looks like markup is shown as the
// characters it is, and what it names is never read.

namespace {

// An SMTP server on 127.0.0.1 for one client, just enough for a connection test: it offers
// AUTH PLAIN and LOGIN and accepts any logon.
class LogonServer
{
  public:
    // Binds port 0 on loopback (the zeroed address), so the system picks a free port, which
    // getsockname reads back. If any step fails, m_port stays 0 and no thread starts, which the
    // test catches by checking port() > 0.
    LogonServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // shutdown wakes an accept4 that is still waiting, so join does not hang when no client ever
    // connected.
    ~LogonServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }

  private:
    // Serves one client only. Bytes are collected across recv calls and split at CRLF, and each
    // line is uppercased before it is matched, which also uppercases AUTH payloads; their content
    // is never checked.
    void serve()
    {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const auto say = [client](const char* reply) {
            // A failed send is ignored; the next recv then ends the session.
            [[maybe_unused]] const ssize_t sent =
                ::send(client, reply, std::strlen(reply), MSG_NOSIGNAL);
        };
        say("220 localhost ESMTP\r\n");
        QByteArray received;
        // AUTH PLAIN without data sets it to 1: the next line, the credentials, gets 235. AUTH
        // LOGIN sets it to 2: the username line gets the second 334 prompt and the password line
        // gets 235.
        int promptsLeft = 0; // lines of an AUTH exchange still to come
        char buffer[512];
        for (;;) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            received.append(buffer, got);
            qsizetype end;
            while ((end = received.indexOf("\r\n")) >= 0) {
                const QByteArray line = received.left(end).toUpper();
                received.remove(0, end + 2);
                if (promptsLeft > 0) {
                    --promptsLeft;
                    say(promptsLeft > 0 ? "334 UGFzc3dvcmQ6\r\n" : "235 2.7.0 Accepted\r\n");
                } else if (line.startsWith("EHLO")) {
                    say("250-localhost\r\n250 AUTH PLAIN LOGIN\r\n");
                } else if (line == "AUTH PLAIN") {
                    promptsLeft = 1;
                    say("334 \r\n");
                } else if (line == "AUTH LOGIN") {
                    promptsLeft = 2;
                    say("334 VXNlcm5hbWU6\r\n");
                } else if (line.startsWith("AUTH")) {
                    say("235 2.7.0 Accepted\r\n");
                } else if (line.startsWith("QUIT")) {
                    say("221 Bye\r\n");
                    break;
                } else {
                    // Any other command, such as MAIL or RCPT, gets a plain 250.
                    say("250 OK\r\n");
                }
            }
        }
        ::close(client);
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace

class TestServerText : public QObject
{
    Q_OBJECT

  private slots:
    // The hint holds bold markup, an image pointing at the watched pipe, and a line break. The
    // tooltip is raised directly with a QHelpEvent at the first tile's centre.
    void tileHintIsText()
    {
        QTemporaryDir folder;
        testsupport::ReadWatch watch(folder.path(), QStringLiteral("pipe"));
        QVERIFY(watch.ready());
        const QString hint = QStringLiteral("Mail <b>of</b> the <img src=\"%1\"> provider\n"
                                            "second line")
                                 .arg(watch.pipe());
        QImage picture(140, 54, QImage::Format_RGB32);
        picture.fill(Qt::white);
        mv::ServerTileGrid grid;
        grid.resize(400, 200);
        grid.setTiles({picture, picture}, {hint, QStringLiteral("Plain")});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const QPoint at = grid.tileRect(0).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        QLabel* tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip()));
        // Renders the tooltip, so any image its text named would be loaded now, before the pipe is
        // checked.
        tip->grab();
        // shownText gives the characters the label displays; they must equal the hint exactly,
        // markup and line break included.
        QCOMPARE(shownText(tip->text()), hint);
        QCOMPARE(watch.opened(), QStringList());
    }

    // The connection test's result names the logon: a name that looks like a picture is shown
    // as written.
    void connectionTestResultIsText()
    {
        QTemporaryDir folder;
        testsupport::ReadWatch watch(folder.path(), QStringLiteral("pipe"));
        QVERIFY(watch.ready());
        const QString logonName = QStringLiteral("<img src=\"%1\">").arg(watch.pipe());
        LogonServer server;
        QVERIFY(server.port() > 0);
        mv::MailSettings settings;
        settings.UserName = QStringLiteral("me@example.com");
        settings.SMTPServer = QStringLiteral("127.0.0.1");
        settings.SMTPPort = server.port();
        settings.UseSpecSMTP = true;
        settings.SMTPUserName = logonName;
        settings.SMTPPassword = QStringLiteral("secret");
        mv::TransportOptions options;
        options.connectTimeoutMs = 10000;
        options.replyTimeoutMs = 10000;
        // Both timeouts are 10 s and the wait below allows 20 s, so a stalled exchange ends as a
        // result instead of the wait timing out.
        mv::ConnectionTestDialog test(settings, options);
        test.show();
        QTRY_VERIFY_WITH_TIMEOUT(test.isFinished(), 20000);
        auto* status = test.findChild<QLabel*>(QStringLiteral("lStatus"));
        QVERIFY(status);
        test.grab();
        // On failure, the status label's text is printed as the reason.
        QVERIFY2(test.result().ok(), qPrintable(status->text()));
        QVERIFY2(status->text().contains(logonName), qPrintable(status->text()));
        // Plain-text labels display their text as is. Otherwise the displayed characters must
        // still equal the raw text, which contains the <img> literally, so markup that was
        // interpreted would fail here.
        const QString shown =
            status->textFormat() == Qt::PlainText ? status->text() : shownText(status->text());
        QCOMPARE(shown, status->text());
        QCOMPARE(watch.opened(), QStringList());
    }
};

QTEST_MAIN(TestServerText)
#include "tst_ServerText.moc"
