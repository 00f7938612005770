#pragma once

#include "platform/net/NetError.h"
#include "platform/net/ResolveHost.h"
#include "platform/net/TlsOptions.h"
#include "platform/net/WaitForSocket.h"

#include <QList>
#include <QString>

#include <memory>

namespace mv {

class TlsSession;

// One TCP connection, optionally secured with TLS, on a non-blocking socket. Every wait has a
// time limit in milliseconds (a negative limit waits for ever); while waiting, the idle callback
// runs now and then and may stop the wait (NetError Cancelled). Every failure is thrown as
// NetError. Nothing here raises SIGPIPE: a peer that went away is an error.
class NetConnection
{
  public:
    NetConnection();
    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    void setIdleCallback(NetIdleCallback idle) { m_idle = std::move(idle); }

    // Resolves the host and tries each of its addresses (IPv6 and IPv4) in turn, each attempt
    // within the time limit, until one accepts. When all fail, the last attempt's error is thrown.
    void connectTo(const QString& host, quint16 port, int timeoutMs);
    // The same for addresses already resolved.
    void connectToAny(const QList<ResolvedAddress>& addresses, int timeoutMs);

    // TLS handshake on the open connection; the certificate must be valid for serverName.
    void startTls(const QString& serverName, const TlsOptions& options, int timeoutMs);

    // Reads what has arrived, at least one byte; returns 0 when the peer has closed. The deadline
    // form lets a caller hold several reads to one time limit (a whole reply).
    qint64 readSome(char* data, qint64 maxSize, int timeoutMs);
    qint64 readSome(char* data, qint64 maxSize, QDeadlineTimer deadline);

    // Writes everything; the time limit applies to each wait for the peer to accept more.
    void writeAll(const char* data, qint64 size, int timeoutMs);

    // Bytes given to writeAll() that the peer has not acknowledged yet: what still waits in this
    // end's queues or travels the line. Over TLS, the encrypted bytes waiting are counted as the
    // share of plain text they carry. 0 when the system cannot tell.
    qint64 unacknowledgedBytes() const;

    // Ends the connection: close_notify when encrypted and `polite`, then the socket is closed.
    void close(bool polite = true) noexcept;

    bool isOpen() const { return m_fd >= 0; }
    bool isEncrypted() const { return m_tls != nullptr; }
    QString tlsVersion() const;
    // True when the peer's address is a loopback address (127.0.0.0/8, ::1, or 127.x mapped into
    // IPv6): what is sent never leaves this machine.
    bool peerIsLoopback() const;

    // The local end as an RFC 5321 address literal ("[192.0.2.1]", "[IPv6:2001:db8::1]"),
    // for EHLO when the machine has no fully qualified name.
    QString localAddressLiteral() const;

  private:
    void connectToAddress(const ResolvedAddress& address, int timeoutMs);
    void waitFor(short events, QDeadlineTimer deadline, const char* what);

    int m_fd = -1;
    std::unique_ptr<TlsSession> m_tls;
    quint64 m_plainWritten = 0;    // given to TLS since it started
    quint64 m_encryptedBefore = 0; // what TLS had sent when the counting started
    NetIdleCallback m_idle;
};

} // namespace mv
