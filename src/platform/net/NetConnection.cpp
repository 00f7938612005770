/*
 * Runs one TCP connection on a non-blocking socket, with an optional TLS layer added in place.
 * connectTo resolves the host, and connectToAny tries each address until one connects. startTls
 * then wraps the socket, after which readSome and writeAll go through TlsSession instead of recv
 * and send. Every call that would block waits in waitFor against a deadline and throws NetError on
 * timeout. The counters m_plainWritten and m_encryptedBefore let unacknowledgedBytes estimate how
 * much of the caller's own data the peer has not yet acknowledged; close resets them.
 */
#include "platform/net/NetConnection.h"

#include "platform/net/ResolveHost.h"
#include "platform/net/TlsSession.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mv {

namespace {

QDeadlineTimer deadlineIn(int timeoutMs)
{
    // A negative timeout means no limit. Zero gives a deadline that has already expired.
    return timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
}

short pollEvents(TlsSession::Io io)
{
    // Any state other than WantWrite waits for the socket to become readable.
    return io == TlsSession::Io::WantWrite ? POLLOUT : POLLIN;
}

} // namespace

NetConnection::NetConnection() = default;

NetConnection::~NetConnection()
{
    close(false);
}

void NetConnection::waitFor(short events, QDeadlineTimer deadline, const char* what)
{
    // Every wait that does not succeed is reported as a timeout, with ETIMEDOUT as its error code.
    if (!waitForSocket(m_fd, events, deadline, m_idle))
        throw NetError(NetErrorKind::TimedOut,
                       QStringLiteral("%1: time limit reached").arg(QLatin1String(what)),
                       ETIMEDOUT);
}

void NetConnection::connectTo(const QString& host, quint16 port, int timeoutMs)
{
    connectToAny(resolveHost(host, port), timeoutMs);
}

void NetConnection::connectToAny(const QList<ResolvedAddress>& addresses, int timeoutMs)
{
    // Any previous connection is dropped first, so a failed attempt never leaves the old socket in
    // use.
    close(false);
    if (addresses.isEmpty())
        throw NetError(NetErrorKind::NoAddress, QStringLiteral("no address to connect to"));
    // Addresses are tried in the given order. Each failure but the last is swallowed after closing
    // the half-made socket, so the next attempt starts from a fresh descriptor; the last failure
    // is rethrown unchanged.
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        try {
            connectToAddress(addresses[i], timeoutMs);
            return;
        } catch (const NetError&) {
            close(false);
            if (i + 1 == addresses.size())
                throw;
        }
    }
}

void NetConnection::connectToAddress(const ResolvedAddress& address, int timeoutMs)
{
    m_fd = socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_fd < 0)
        throw netErrorFromErrno(errno, QStringLiteral("socket"));
    const QString where = QStringLiteral("connecting to %1").arg(address.text());
    // On a non-blocking socket connect normally returns EINPROGRESS. The socket becoming writable
    // marks the end of the attempt, and SO_ERROR then tells whether it succeeded.
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
        if (errno != EINPROGRESS)
            throw netErrorFromErrno(errno, where);
        waitFor(POLLOUT, deadlineIn(timeoutMs), "connect");
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0)
            throw netErrorFromErrno(error, where);
    }
    // Commands are small and answered one by one; do not hold them back (Nagle).
    const int on = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void NetConnection::startTls(const QString& serverName, const TlsOptions& options, int timeoutMs)
{
    if (!isOpen())
        throw NetError(NetErrorKind::Closed, QStringLiteral("TLS handshake: not connected"));
    m_tls = std::make_unique<TlsSession>(m_fd, serverName, options);
    const QDeadlineTimer deadline = deadlineIn(timeoutMs);
    // Each step of the handshake says whether it needs the socket readable or writable. All the
    // steps share one deadline, so timeoutMs bounds the whole handshake.
    for (TlsSession::Io io; (io = m_tls->handshake()) != TlsSession::Io::Done;)
        waitFor(pollEvents(io), deadline, "TLS handshake");
}

qint64 NetConnection::readSome(char* data, qint64 maxSize, int timeoutMs)
{
    return readSome(data, maxSize, deadlineIn(timeoutMs));
}

qint64 NetConnection::readSome(char* data, qint64 maxSize, QDeadlineTimer deadline)
{
    if (!isOpen())
        throw NetError(NetErrorKind::Closed, QStringLiteral("read: not connected"));
    for (;;) {
        if (m_tls) {
            size_t done = 0;
            // TLS may need to write even while reading (WantWrite), so the wait follows what the
            // session asks for. A return of 0 always means the peer closed the connection.
            const TlsSession::Io io = m_tls->read(data, size_t(maxSize), done);
            if (io == TlsSession::Io::Done)
                return qint64(done);
            if (io == TlsSession::Io::Eof)
                return 0;
            waitFor(pollEvents(io), deadline, "read");
            continue;
        }
        const ssize_t got = ::recv(m_fd, data, size_t(maxSize), 0);
        if (got >= 0)
            return got;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            throw netErrorFromErrno(errno, QStringLiteral("read"));
        // EINTR also lands here and simply waits again. The deadline was fixed once by the caller,
        // so repeated waits cannot extend it.
        waitFor(POLLIN, deadline, "read");
    }
}

void NetConnection::writeAll(const char* data, qint64 size, int timeoutMs)
{
    if (!isOpen())
        throw NetError(NetErrorKind::Closed, QStringLiteral("write: not connected"));
    while (size > 0) {
        short waitEvents = POLLOUT;
        qint64 written = 0;
        if (m_tls) {
            size_t done = 0;
            // The socket byte count is sampled before the first payload write, so the bytes from
            // the handshake are left out of the ratio used by unacknowledgedBytes.
            if (m_plainWritten == 0)
                m_encryptedBefore = m_tls->bytesToSocket(); // the handshake is no payload
            const TlsSession::Io io = m_tls->write(data, size_t(size), done);
            written = qint64(done);
            m_plainWritten += done;
            waitEvents = io == TlsSession::Io::Done ? 0 : pollEvents(io);
        } else {
            const ssize_t sent = ::send(m_fd, data, size_t(size), MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                throw netErrorFromErrno(errno, QStringLiteral("write"));
            written = sent > 0 ? sent : 0;
        }
        data += written;
        size -= written;
        // The loop waits only when no progress was made. Each wait gets a new deadline, so
        // timeoutMs bounds each stall, not the whole write.
        if (size > 0 && written == 0)
            waitFor(waitEvents ? waitEvents : POLLOUT, deadlineIn(timeoutMs), "write");
    }
    // Nothing may wait in the TLS layer's buffer once the caller goes on to read a reply.
    for (TlsSession::Io io; m_tls && (io = m_tls->flush()) != TlsSession::Io::Done;)
        waitFor(pollEvents(io), deadlineIn(timeoutMs), "write");
}

qint64 NetConnection::unacknowledgedBytes() const
{
    if (m_fd < 0)
        return 0;
    // Linux: written and not yet acknowledged by the peer (sent or not).
    int queued = 0;
    if (ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
        return 0;
    if (!m_tls)
        return queued;
    // Queued bytes are scaled by the share of plain bytes in what TLS sent. For example, 1000
    // plain bytes sent as 1100 encrypted ones, with 550 queued, give ceil(550 × 1000/1100) = 500.
    const quint64 encrypted = m_tls->bytesToSocket() - m_encryptedBefore;
    if (encrypted == 0 || m_plainWritten == 0)
        return 0;
    const double share = std::min(1.0, double(m_plainWritten) / double(encrypted));
    return std::min<qint64>(qint64(m_plainWritten), qint64(std::ceil(queued * share)));
}

void NetConnection::close(bool polite) noexcept
{
    // A polite close first sends the TLS shutdown; the destructor skips it.
    if (m_tls && polite)
        m_tls->shutdown();
    m_tls.reset();
    m_plainWritten = 0;
    m_encryptedBefore = 0;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString NetConnection::tlsVersion() const
{
    return m_tls ? m_tls->protocolVersion() : QString();
}

bool NetConnection::peerIsLoopback() const
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (m_fd < 0 || getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    if (peer.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&peer);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (peer.ss_family == AF_INET6) {
        const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&address))
            return true;
        // In an IPv4-mapped address, byte 12 is the first octet of the IPv4 address.
        return IN6_IS_ADDR_V4MAPPED(&address) && address.s6_addr[12] == 127;
    }
    return false;
}

QString NetConnection::localAddressLiteral() const
{
    ResolvedAddress local;
    local.length = sizeof local.address;
    if (m_fd < 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&local.address), &local.length) != 0)
        return QStringLiteral("[127.0.0.1]");
    if (local.family() == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&local.address);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            return QStringLiteral("[%1]").arg(local.text().mid(7)); // drop "::ffff:"
        // Anything after "%", such as a scope name on a link-local address, is dropped from the
        // literal.
        return QStringLiteral("[IPv6:%1]").arg(local.text().section(u'%', 0, 0));
    }
    return QStringLiteral("[%1]").arg(local.text());
}

} // namespace mv
