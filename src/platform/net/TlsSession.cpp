#include "platform/net/TlsSession.h"

#include "platform/net/NetError.h"
#include "platform/net/ResolveHost.h"

#include <QStringList>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <csignal>
#include <ctime>
#include <pthread.h>

namespace mv {

namespace {

// OpenSSL writes to the socket with write(), which raises SIGPIPE when the peer has gone. Block
// the signal on this thread for the duration of a call and swallow one raised meanwhile, so that
// a dropped connection becomes an error instead of ending the program (no process-wide handler).
class SigpipeBlocker
{
  public:
    SigpipeBlocker()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~SigpipeBlocker()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            sigtimedwait(&m_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigpipeBlocker(const SigpipeBlocker&) = delete;
    SigpipeBlocker& operator=(const SigpipeBlocker&) = delete;

  private:
    sigset_t m_pipe;
    sigset_t m_old;
    bool m_wasPending = false;
};

QString takeOpenSslErrors()
{
    QStringList texts;
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        texts.append(QString::fromLatin1(buffer));
    }
    return texts.join(QStringLiteral("; "));
}

NetError tlsFailure(const QString& what)
{
    const QString errors = takeOpenSslErrors();
    return NetError(NetErrorKind::Tls,
                    errors.isEmpty() ? what : what + QStringLiteral(": ") + errors);
}

} // namespace

struct TlsSession::Private
{
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    bool failed = false; // after a fatal error OpenSSL must not be asked for close_notify

    ~Private()
    {
        SSL_free(ssl);
        SSL_CTX_free(context);
    }

    void createContext(const TlsOptions& options)
    {
        context = SSL_CTX_new(TLS_client_method());
        if (!context)
            throw tlsFailure(QStringLiteral("cannot create TLS context"));
        SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
        SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
        SSL_CTX_set_mode(context,
                         SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        // The default paths honour SSL_CERT_FILE and SSL_CERT_DIR; a missing system store is
        // no error of its own here: verification then fails with its own reason.
        SSL_CTX_set_default_verify_paths(context);
        ERR_clear_error();
        if (!options.extraCaFile.isEmpty()) {
            const QByteArray file = options.extraCaFile.toLocal8Bit();
            if (SSL_CTX_load_verify_locations(context, file.constData(), nullptr) != 1)
                throw tlsFailure(
                    QStringLiteral("cannot load the CA file %1").arg(options.extraCaFile));
        }
    }

    void createSession(int fd, const QString& serverName)
    {
        ssl = SSL_new(context);
        if (!ssl || SSL_set_fd(ssl, fd) != 1)
            throw tlsFailure(QStringLiteral("cannot create TLS session"));
        QByteArray name = serverName.toLatin1();
        if (name.startsWith('[') && name.endsWith(']'))
            name = name.mid(1, name.size() - 2);
        if (isIpLiteral(QString::fromLatin1(name))) {
            if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), name.constData()) != 1)
                throw tlsFailure(QStringLiteral("cannot set the address to verify"));
        } else {
            // The name is expected in its ASCII form (as resolved); SNI is only for names.
            if (SSL_set1_host(ssl, name.constData()) != 1 ||
                SSL_set_tlsext_host_name(ssl, name.constData()) != 1)
                throw tlsFailure(QStringLiteral("cannot set the host name to verify"));
        }
        SSL_set_connect_state(ssl);
    }

    // Translates the result of an SSL call; throws for real errors.
    Io outcome(int rc, const char* what)
    {
        try {
            return translate(rc, what);
        } catch (...) {
            failed = true;
            throw;
        }
    }

    Io translate(int rc, const char* what) const
    {
        if (rc == 1)
            return Io::Done;
        const int error = SSL_get_error(ssl, rc);
        switch (error) {
        case SSL_ERROR_WANT_READ:
            return Io::WantRead;
        case SSL_ERROR_WANT_WRITE:
            return Io::WantWrite;
        case SSL_ERROR_ZERO_RETURN:
            return Io::Eof;
        case SSL_ERROR_SYSCALL:
            if (errno != 0 && ERR_peek_error() == 0)
                throw netErrorFromErrno(errno, QString::fromLatin1(what));
            if (ERR_peek_error() == 0)
                return Io::Eof;
            break;
        default:
            break;
        }
        const long verify = SSL_get_verify_result(ssl);
        if (verify != X509_V_OK) {
            ERR_clear_error();
            throw NetError(NetErrorKind::CertificateRejected,
                           QString::fromLatin1(X509_verify_cert_error_string(verify)), int(verify));
        }
        throw tlsFailure(QString::fromLatin1(what));
    }
};

TlsSession::TlsSession(int fd, const QString& serverName, const TlsOptions& options)
    : d(std::make_unique<Private>())
{
    ERR_clear_error();
    d->createContext(options);
    d->createSession(fd, serverName);
}

TlsSession::~TlsSession() = default;

TlsSession::Io TlsSession::handshake()
{
    SigpipeBlocker blocker;
    ERR_clear_error();
    errno = 0;
    const Io io = d->outcome(SSL_do_handshake(d->ssl), "TLS handshake");
    if (io == Io::Eof)
        throw NetError(NetErrorKind::Tls, QStringLiteral("TLS handshake: connection closed"));
    return io;
}

TlsSession::Io TlsSession::read(char* data, size_t size, size_t& done)
{
    ERR_clear_error();
    errno = 0;
    done = 0;
    return d->outcome(SSL_read_ex(d->ssl, data, size, &done), "TLS read");
}

TlsSession::Io TlsSession::write(const char* data, size_t size, size_t& done)
{
    SigpipeBlocker blocker;
    ERR_clear_error();
    errno = 0;
    done = 0;
    const Io io = d->outcome(SSL_write_ex(d->ssl, data, size, &done), "TLS write");
    if (io == Io::Eof)
        throw NetError(NetErrorKind::Closed, QStringLiteral("TLS write: connection closed"));
    return io;
}

void TlsSession::shutdown() noexcept
{
    if (d->failed)
        return;
    SigpipeBlocker blocker;
    SSL_shutdown(d->ssl);
    ERR_clear_error();
}

QString TlsSession::protocolVersion() const
{
    return QString::fromLatin1(SSL_get_version(d->ssl));
}

} // namespace mv
