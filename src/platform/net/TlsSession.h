#pragma once

#include "platform/net/TlsOptions.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace mv {

// The TLS client on one connected, non-blocking socket. The only file that uses OpenSSL.
// TLS 1.2 is the oldest version spoken. Every failure is thrown as NetError: Tls for set-up and
// handshake failures, CertificateRejected when verification or the host-name check fails, Closed
// when the peer went away. The calls never block: they say what the socket must become ready for.
class TlsSession
{
  public:
    enum class Io
    {
        Done,
        WantRead,
        WantWrite,
        Eof
    };

    // serverName is what the certificate must be valid for: a DNS name (also sent as SNI) or an
    // IP address literal.
    TlsSession(int fd, const QString& serverName, const TlsOptions& options);
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    Io handshake();
    Io read(char* data, size_t size, size_t& done);
    // What write() has taken may wait in a buffer of up to 128 KB: flush() sends it (Done, or
    // WantWrite to be called again when the socket takes more).
    Io write(const char* data, size_t size, size_t& done);
    Io flush();
    // Sends close_notify without waiting for the answer; errors are ignored.
    void shutdown() noexcept;

    QString protocolVersion() const; // "TLSv1.3", for logs and tests
    // Bytes handed to the socket so far: the records with their headers and the handshake.
    quint64 bytesToSocket() const;

  private:
    struct Private;
    std::unique_ptr<Private> m_d;
};

} // namespace mv
