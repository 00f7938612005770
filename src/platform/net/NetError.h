#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// What went wrong on the network, in terms the delivery layer can map to its messages.
enum class NetErrorKind
{
    HostNotFound,        // the resolver does not know the name
    NoAddress,           // the name exists but has no address, or is no valid host name
    ConnectionRefused,   // every address refused the connection (or the last one tried did)
    TimedOut,            // a time limit ran out
    Closed,              // the peer closed the connection
    Io,                  // any other socket or resolver error
    Tls,                 // TLS could not be set up or the handshake failed
    CertificateRejected, // the server's certificate failed verification or the host-name check
    Cancelled,           // the caller stopped the wait (NetIdleCallback returned false)
};

// Every failure of the network layer is thrown as a NetError. detail() is for logs: it carries
// the system's or OpenSSL's own text and never a user's data.
class NetError : public std::runtime_error
{
  public:
    NetError(NetErrorKind kind, const QString& detail, int systemCode = 0);

    NetErrorKind kind() const { return m_kind; }
    int systemCode() const { return m_systemCode; }
    QString detail() const { return QString::fromUtf8(what()); }

  private:
    NetErrorKind m_kind;
    int m_systemCode;
};

// A NetError for a failed system call: the errno value decides the kind.
NetError netErrorFromErrno(int errnoValue, const QString& what);

} // namespace mv
