/*
 * Tests NetConnection against raw loopback sockets and a Python TLS peer. It covers connecting to
 * one address or a list of them, time limits on connecting and reading, an idle callback that can
 * cancel a wait, peers that vanish mid-write, counting unacknowledged bytes, end of data, and TLS
 * handshakes under several trust sources and certificates. NetConnection reports failures by
 * throwing NetError, and kindOf reduces each one to its kind so the tests can compare kinds.
 * initTestCase creates the test certificates once under m_folder, and every TLS case shares them.
 */
#include "platform/net/NetConnection.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestCertificates.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using mv::NetConnection;
using mv::NetError;
using mv::NetErrorKind;
using testsupport::PythonPeer;
using testsupport::TestCertificates;
using testsupport::unusedLoopbackPort;

namespace {

// The name OpenSSL looks a CA up by in a certificate folder ("openssl rehash" makes these).
QString subjectHash(const QString& certificate)
{
    // Runs the openssl command line tool, waits up to 10 s, and returns its trimmed output. An
    // empty string comes back if nothing is printed.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {"x509", "-hash", "-noout", "-in", certificate});
    openssl.waitForFinished(10000);
    return QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
}

// TEST_SOURCE_DIR is fixed at build time, and the TLS cases all start this script as their peer.
const QString TlsPeer = QStringLiteral(TEST_SOURCE_DIR "/tls_peer.py");

// A listening TCP socket on a loopback address, for the plain-connection cases.
class Listener
{
  public:
    // Binding to port 0 lets the kernel choose a free port, and getsockname reads it back into
    // m_port. The backlog sets how many connections may wait before being accepted.
    explicit Listener(int family = AF_INET, int backlog = 4)
    {
        m_fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage address = loopback(family, 0);
        socklen_t length = sizeof address;
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
        listen(m_fd, backlog);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                         : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    }
    ~Listener()
    {
        if (m_accepted >= 0)
            ::close(m_accepted);
        closeListener();
    }
    quint16 port() const { return m_port; }
    // Only the latest accepted socket is kept and later closed by the destructor.
    int accept()
    {
        m_accepted = ::accept(m_fd, nullptr, nullptr);
        return m_accepted;
    }
    // Setting -1 afterwards keeps the destructor from closing the same descriptor twice.
    void closeListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Starts from zero-filled storage. The port is given in host order and stored in network
    // order.
    static sockaddr_storage loopback(int family, quint16 port)
    {
        sockaddr_storage address{};
        if (family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
            v4->sin_family = AF_INET;
            v4->sin_port = htons(port);
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        } else {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(port);
            v6->sin6_addr = in6addr_loopback;
        }
        return address;
    }

  private:
    int m_fd = -1;
    int m_accepted = -1;
    quint16 m_port = 0;
};

// The length is that of the family's own address struct, not of the whole sockaddr_storage.
mv::ResolvedAddress address(int family, quint16 port)
{
    mv::ResolvedAddress result;
    result.address = Listener::loopback(family, port);
    result.length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    return result;
}

// Returns the kind of the NetError thrown, or NetErrorKind(-1) when nothing is thrown. Other
// exception types pass through.
NetErrorKind kindOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const NetError& error) {
        return error.kind();
    }
    return NetErrorKind(-1);
}

} // namespace

class TestNetConnection : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
    }

    void connectionRefused()
    {
        NetConnection connection;
        const quint16 port = unusedLoopbackPort();
        // Nothing listens on the chosen port, so the attempt is refused and leaves the connection
        // closed.
        QCOMPARE(kindOf([&] { connection.connectTo(QStringLiteral("127.0.0.1"), port, 5000); }),
                 NetErrorKind::ConnectionRefused);
        QVERIFY(!connection.isOpen());
    }

    void triesEveryAddress()
    {
        // The first address refuses; the second one listens.
        Listener listener(AF_INET);
        NetConnection connection;
        // The IPv6 address refuses, and the connection still ends up open on the IPv4 listener,
        // whose local address is shown in brackets.
        connection.connectToAny(
            {address(AF_INET6, unusedLoopbackPort(AF_INET6)), address(AF_INET, listener.port())},
            5000);
        QVERIFY(connection.isOpen());
        QCOMPARE(connection.localAddressLiteral(), QStringLiteral("[127.0.0.1]"));
    }

    void lastAddressDecidesTheError()
    {
        NetConnection connection;
        // Both addresses refuse, and the kind reported is the one from the last attempt.
        const QList<mv::ResolvedAddress> addresses{address(AF_INET, unusedLoopbackPort(AF_INET)),
                                                   address(AF_INET6, unusedLoopbackPort(AF_INET6))};
        QCOMPARE(kindOf([&] { connection.connectToAny(addresses, 5000); }),
                 NetErrorKind::ConnectionRefused);
        QVERIFY(!connection.isOpen());
    }

    void connectTimeLimit()
    {
        // A listener whose queue of connections not yet accepted is full leaves further
        // connection attempts unanswered (the kernel drops their SYN): fill it, then connect.
        Listener listener(AF_INET, 0);
        QList<std::shared_ptr<NetConnection>> queued;
        bool full = false;
        // Tries up to eight 200 ms connects and stops at the first that times out, which means the
        // queue is full.
        for (int i = 0; i < 8 && !full; ++i) {
            auto filler = std::make_shared<NetConnection>();
            full = kindOf([&] {
                       filler->connectTo(QStringLiteral("127.0.0.1"), listener.port(), 200);
                   }) == NetErrorKind::TimedOut;
            // The fillers are kept alive so their queued connections keep the queue full for the
            // real attempt.
            queued << filler;
        }
        if (!full)
            QSKIP("this system answers every connection attempt");
        NetConnection connection;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(kindOf([&] {
                     connection.connectTo(QStringLiteral("127.0.0.1"), listener.port(), 300);
                 }),
                 NetErrorKind::TimedOut);
        // For a 300 ms limit, the elapsed time must be at least 290 ms, allowing for timer slack,
        // and well under 3 s.
        QVERIFY2(timer.elapsed() >= 290 && timer.elapsed() < 3000,
                 qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!connection.isOpen());
    }

    void ipv6LocalAddressLiteral()
    {
        Listener listener(AF_INET6);
        NetConnection connection;
        connection.connectTo(QStringLiteral("::1"), listener.port(), 5000);
        // An IPv6 local address is given with an "IPv6:" tag inside the brackets.
        QCOMPARE(connection.localAddressLiteral(), QStringLiteral("[IPv6:::1]"));
    }

    // The peer accepts but never sends. The callback always returns true, so the read runs to its
    // 300 ms limit, and the callback must be asked at least three times on the way.
    void readTimeLimitKeepsCallerAlive()
    {
        Listener listener;
        NetConnection connection;
        int idleCalls = 0;
        connection.setIdleCallback([&] { return ++idleCalls > 0; });
        connection.connectTo(QStringLiteral("127.0.0.1"), listener.port(), 5000);
        QVERIFY(listener.accept() >= 0);
        char buffer[16];
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(kindOf([&] { connection.readSome(buffer, sizeof buffer, 300); }),
                 NetErrorKind::TimedOut);
        QVERIFY(timer.elapsed() >= 290);
        QVERIFY(timer.elapsed() < 3000);
        QVERIFY2(idleCalls >= 3, qPrintable(QString::number(idleCalls)));
    }

    // Cancel: the idle callback ends a wait at once, long before its time limit.
    void idleCallbackStopsTheWait()
    {
        Listener listener;
        NetConnection connection;
        int idleCalls = 0;
        // The callback returns true for its first two calls and false on the third, which ends the
        // read as Cancelled after exactly three calls.
        connection.setIdleCallback([&] { return ++idleCalls < 3; });
        connection.connectTo(QStringLiteral("127.0.0.1"), listener.port(), 5000);
        QVERIFY(listener.accept() >= 0);
        char buffer[16];
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(kindOf([&] { connection.readSome(buffer, sizeof buffer, 60000); }),
                 NetErrorKind::Cancelled);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(idleCalls, 3);
    }

    void plainPeerGoneWhileWriting()
    {
        Listener listener;
        NetConnection connection;
        connection.connectTo(QStringLiteral("127.0.0.1"), listener.port(), 5000);
        ::close(listener.accept());
        // 16 MiB is more than the socket buffers hold, so writeAll is still sending when the
        // peer's closing takes effect.
        const QByteArray data(16 * 1024 * 1024, 'x');
        // Must end in an error, not in SIGPIPE.
        const NetErrorKind kind =
            kindOf([&] { connection.writeAll(data.constData(), data.size(), 5000); });
        QVERIFY(kind == NetErrorKind::Closed || kind == NetErrorKind::Io);
    }

    // What the peer has not acknowledged yet: written bytes its kernel has no room for, until
    // it reads them.
    void unacknowledgedBytesFollowThePeer()
    {
        // A small window from the handshake on: the receive buffer is set before listening.
        const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto closeListening = qScopeGuard([&] { ::close(listening); });
        const int small = 2048;
        // The accepted socket takes this buffer size from the listening one. That keeps the peer's
        // window small, so 12 KiB cannot all be taken in before the peer reads.
        QCOMPARE(setsockopt(listening, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
        sockaddr_storage at = Listener::loopback(AF_INET, 0);
        socklen_t length = sizeof(sockaddr_in);
        QCOMPARE(bind(listening, reinterpret_cast<sockaddr*>(&at), length), 0);
        QCOMPARE(listen(listening, 1), 0);
        QCOMPARE(getsockname(listening, reinterpret_cast<sockaddr*>(&at), &length), 0);
        NetConnection connection;
        connection.connectTo(QStringLiteral("127.0.0.1"),
                             ntohs(reinterpret_cast<sockaddr_in*>(&at)->sin_port), 5000);
        const int peer = ::accept(listening, nullptr, nullptr);
        QVERIFY(peer >= 0);
        const auto closePeer = qScopeGuard([&] { ::close(peer); });
        QCOMPARE(connection.unacknowledgedBytes(), qint64(0));
        const QByteArray data(12 * 1024, 'x');
        connection.writeAll(data.constData(), data.size(), 5000);
        // Gives the kernel time to send what fits before the unacknowledged count is sampled.
        QTest::qWait(100);
        const qint64 waiting = connection.unacknowledgedBytes();
        // Some bytes must be waiting, but never more than the 12288 written.
        QVERIFY2(waiting > 0 && waiting <= data.size(), qPrintable(QString::number(waiting)));
        qint64 read = 0;
        char buffer[4096];
        while (read < data.size()) {
            const ssize_t got = ::recv(peer, buffer, sizeof buffer, 0);
            QVERIFY(got > 0);
            read += got;
        }
        // Once the peer has read everything, the count falls to zero. QTRY_COMPARE polls until
        // then or until its timeout.
        QTRY_COMPARE(connection.unacknowledgedBytes(), qint64(0));
    }

    void peerClosedIsEndOfData()
    {
        Listener listener;
        NetConnection connection;
        connection.connectTo(QStringLiteral("127.0.0.1"), listener.port(), 5000);
        const int peer = listener.accept();
        // The peer sends two bytes and then shuts down both directions.
        QCOMPARE(::write(peer, "hi", 2), ssize_t(2));
        ::shutdown(peer, SHUT_RDWR);
        char buffer[16];
        // The first read returns the two bytes. The next returns 0, meaning end of data, not an
        // error.
        QCOMPARE(connection.readSome(buffer, sizeof buffer, 5000), qint64(2));
        QCOMPARE(connection.readSome(buffer, sizeof buffer, 5000), qint64(0));
    }

    // A failure of -1 means the handshake and an echo must succeed. Otherwise the row names the
    // expected NetErrorKind, and detail must appear in the error text; an empty detail matches any
    // text.
    void tls_data()
    {
        QTest::addColumn<QString>("connectTo");   // address the client connects to
        QTest::addColumn<QString>("serverName");  // name the certificate must carry
        QTest::addColumn<QString>("certificate"); // "localhost" or "other"
        QTest::addColumn<QString>("trust");       // "ca file", "environment", "folder" or "none"
        QTest::addColumn<QStringList>("peerOptions");
        QTest::addColumn<int>("failure");    // -1: the handshake succeeds
        QTest::addColumn<QString>("detail"); // part of the error text
        QTest::newRow("CA from the extra file") << "127.0.0.1"
                                                << "localhost"
                                                << "localhost"
                                                << "ca file" << QStringList() << -1 << "";
        QTest::newRow("CA from SSL_CERT_FILE") << "127.0.0.1"
                                               << "localhost"
                                               << "localhost"
                                               << "environment" << QStringList() << -1 << "";
        // The system's CAs are looked up by subject in their folder when the handshake needs
        // them, not all read for every connection.
        QTest::newRow("CA found by subject in SSL_CERT_DIR")
            << "127.0.0.1"
            << "localhost"
            << "localhost"
            << "folder" << QStringList() << -1 << "";
        QTest::newRow("IPv4 address checked") << "127.0.0.1"
                                              << "127.0.0.1"
                                              << "localhost"
                                              << "ca file" << QStringList() << -1 << "";
        QTest::newRow("IPv6 address checked")
            << "::1"
            << "::1"
            << "localhost"
            << "ca file" << QStringList{"--host", "::1"} << -1 << "";
        QTest::newRow("unknown CA")
            << "127.0.0.1"
            << "localhost"
            << "localhost"
            << "none" << QStringList() << int(NetErrorKind::CertificateRejected) << "local issuer";
        QTest::newRow("certificate for another name")
            << "127.0.0.1"
            << "localhost"
            << "other"
            << "ca file" << QStringList() << int(NetErrorKind::CertificateRejected)
            << "hostname mismatch";
        QTest::newRow("address not in the certificate")
            << "127.0.0.1"
            << "127.0.0.1"
            << "other"
            << "ca file" << QStringList() << int(NetErrorKind::CertificateRejected)
            << "IP address mismatch";
        QTest::newRow("server speaks only TLS 1.1")
            << "127.0.0.1"
            << "localhost"
            << "localhost"
            << "ca file" << QStringList{"--only-tls11"} << int(NetErrorKind::Tls) << "";
    }
    void tls()
    {
        QFETCH(QString, connectTo);
        QFETCH(QString, serverName);
        QFETCH(QString, certificate);
        QFETCH(QString, trust);
        QFETCH(QStringList, peerOptions);
        QFETCH(int, failure);
        QFETCH(QString, detail);

        // "other" swaps in a certificate that does not carry localhost or 127.0.0.1.
        const bool other = certificate == u"other";
        PythonPeer peer;
        QString error;
        QVERIFY2(
            peer.start(
                TlsPeer,
                QStringList{"--cert", other ? m_certificates.otherCert : m_certificates.serverCert,
                            "--key", other ? m_certificates.otherKey : m_certificates.serverKey} +
                    peerOptions,
                &error),
            qPrintable(error));
        mv::TlsOptions options;
        // Trust modes: "ca file" passes the CA in options, "environment" sets SSL_CERT_FILE,
        // "folder" stores the CA under its hash name in a fresh folder named by SSL_CERT_DIR, and
        // "none" adds nothing.
        if (trust == u"ca file")
            options.extraCaFile = m_certificates.caFile;
        if (trust == u"environment")
            qputenv("SSL_CERT_FILE", m_certificates.caFile.toLocal8Bit());
        // The previous SSL_CERT_DIR is saved so the guard below can put it back.
        const QByteArray certificateFolder = qgetenv("SSL_CERT_DIR");
        QTemporaryDir hashed;
        if (trust == u"folder") {
            qunsetenv("SSL_CERT_FILE");
            QVERIFY(QFile::copy(m_certificates.caFile,
                                hashed.filePath(subjectHash(m_certificates.caFile) + ".0")));
            qputenv("SSL_CERT_DIR", QFile::encodeName(hashed.path()));
        }
        // Runs on every exit from the slot, including early returns from a failed QVERIFY.
        // SSL_CERT_FILE is left unset afterwards, not restored.
        const auto restore = qScopeGuard([&] {
            qunsetenv("SSL_CERT_FILE");
            qputenv("SSL_CERT_DIR", certificateFolder);
        });

        NetConnection connection;
        connection.connectTo(connectTo, peer.port(), 5000);
        // Success is only allowed when the row expects it. A thrown NetError must then match the
        // expected kind and contain the expected detail.
        try {
            connection.startTls(serverName, options, 5000);
            QCOMPARE(failure, -1);
            QVERIFY(connection.isEncrypted());
            QVERIFY(connection.tlsVersion() == u"TLSv1.3" || connection.tlsVersion() == u"TLSv1.2");
            const QByteArray line = "ping over TLS\r\n";
            connection.writeAll(line.constData(), line.size(), 5000);
            QByteArray echoed;
            char buffer[64];
            // The peer echoes the line. Reads may return it in pieces, so the loop gathers until
            // the whole line is back.
            while (echoed.size() < line.size()) {
                const qint64 got = connection.readSome(buffer, sizeof buffer, 5000);
                QVERIFY(got > 0);
                echoed.append(buffer, got);
            }
            QCOMPARE(echoed, line);
        } catch (const NetError& caught) {
            QVERIFY2(failure != -1, qPrintable(caught.detail()));
            QCOMPARE(int(caught.kind()), failure);
            QVERIFY2(caught.detail().contains(detail, Qt::CaseInsensitive),
                     qPrintable(caught.detail()));
        }
        connection.close();
        peer.finish();
    }

    void tlsPeerGoneWhileWriting()
    {
        PythonPeer peer;
        QString error;
        // In "close" mode the peer ends the connection after the handshake, so the large write
        // below runs into a closed TLS connection.
        QVERIFY2(peer.start(TlsPeer,
                            {"--cert", m_certificates.serverCert, "--key", m_certificates.serverKey,
                             "--mode", "close"},
                            &error),
                 qPrintable(error));
        NetConnection connection;
        connection.connectTo(QStringLiteral("localhost"), peer.port(), 5000);
        connection.startTls(QStringLiteral("localhost"), {m_certificates.caFile}, 5000);
        const QByteArray data(16 * 1024 * 1024, 'x');
        // Must end in an error, not in SIGPIPE.
        const NetErrorKind kind =
            kindOf([&] { connection.writeAll(data.constData(), data.size(), 5000); });
        // Losing the peer may surface as a closed connection, a socket error or a TLS error, and
        // any of them is accepted as long as the process is not killed by a signal.
        QVERIFY(kind == NetErrorKind::Closed || kind == NetErrorKind::Io ||
                kind == NetErrorKind::Tls);
    }

    void missingCaFile()
    {
        Listener listener;
        NetConnection connection;
        connection.connectTo(QStringLiteral("127.0.0.1"), listener.port(), 5000);
        // The CA path does not exist, and starting TLS must fail with the Tls kind within its 1000
        // ms limit.
        QCOMPARE(kindOf([&] {
                     connection.startTls(QStringLiteral("localhost"),
                                         {m_folder.filePath(QStringLiteral("missing.pem"))}, 1000);
                 }),
                 NetErrorKind::Tls);
    }

  private:
    // Holds the generated certificates for the whole run.
    QTemporaryDir m_folder;
    // Filled once by initTestCase. It supplies server, other-name and CA file paths to every TLS
    // case.
    TestCertificates m_certificates;
};

QTEST_GUILESS_MAIN(TestNetConnection)
#include "tst_NetConnection.moc"
