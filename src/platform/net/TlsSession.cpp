#include "platform/net/TlsSession.h"

#include "platform/net/NetError.h"
#include "platform/net/ResolveHost.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <sys/socket.h>

namespace mv {

namespace {

// Records wait here until this much is together (or the caller flushes), then go out in one send.
constexpr int kWriteBufferSize = 128 * 1024;

// OpenSSL's own socket BIO writes with write(), which raises SIGPIPE when the peer has gone and
// would end the program. This one sends with MSG_NOSIGNAL, so a dropped connection is an EPIPE
// error like any other, without a process-wide handler or a change of the signal mask per write.
// The descriptor is the BIO's data; it stays open when the BIO is freed (NetConnection owns it).
bool isRetryable(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

int socketOf(BIO* bio)
{
    return int(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
}

int socketWrite(BIO* bio, const char* data, int size)
{
    BIO_clear_retry_flags(bio);
    const ssize_t sent = ::send(socketOf(bio), data, size_t(size), MSG_NOSIGNAL);
    if (sent < 0 && isRetryable(errno))
        BIO_set_retry_write(bio);
    return int(sent);
}

int socketRead(BIO* bio, char* data, int size)
{
    BIO_clear_retry_flags(bio);
    const ssize_t got = ::recv(socketOf(bio), data, size_t(size), 0);
    if (got == 0)
        BIO_set_flags(bio, BIO_FLAGS_IN_EOF); // asked for by BIO_eof() below
    else if (got < 0 && isRetryable(errno))
        BIO_set_retry_read(bio);
    return int(got);
}

long socketControl(BIO* bio, int command, long, void* argument)
{
    switch (command) {
    case BIO_CTRL_FLUSH: // nothing is buffered here
        return 1;
    case BIO_CTRL_EOF:
        return BIO_test_flags(bio, BIO_FLAGS_IN_EOF) != 0;
    case BIO_C_GET_FD:
        if (argument)
            *static_cast<int*>(argument) = socketOf(bio);
        return socketOf(bio);
    default:
        return 0;
    }
}

int socketCreate(BIO* bio)
{
    BIO_set_init(bio, 1);
    return 1;
}

struct BioMethodDeleter
{
    void operator()(BIO_METHOD* method) const { BIO_meth_free(method); }
};

const BIO_METHOD* noSignalSocketMethod()
{
    // Made once, and freed when the code is unloaded: a host may load and unload the plug-in
    // many times in one process.
    static const std::unique_ptr<BIO_METHOD, BioMethodDeleter> method = [] {
        BIO_METHOD* created =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR,
                         "socket without SIGPIPE");
        if (created) {
            BIO_meth_set_write(created, socketWrite);
            BIO_meth_set_read(created, socketRead);
            BIO_meth_set_ctrl(created, socketControl);
            BIO_meth_set_create(created, socketCreate);
        }
        return std::unique_ptr<BIO_METHOD, BioMethodDeleter>(created);
    }();
    return method.get();
}

// The system's CAs. Where the system keeps them in a folder by subject hash (Debian's
// /etc/ssl/certs, kept by update-ca-certificates), a chain's CA is read from there when the
// handshake needs it, instead of parsing all of the bundle file's 140-odd certificates for every
// connection (about 20 ms). SSL_CERT_FILE and SSL_CERT_DIR are honoured as OpenSSL's default
// paths honour them. A missing system store is no error of its own here: verification then
// fails with its own reason.
void loadSystemTrust(SSL_CTX* context)
{
    const bool fileAsked = qEnvironmentVariableIsSet(X509_get_default_cert_file_env());
    const QByteArray folder = qEnvironmentVariableIsSet(X509_get_default_cert_dir_env())
                                  ? qgetenv(X509_get_default_cert_dir_env())
                                  : QByteArray(X509_get_default_cert_dir());
    if (fileAsked || !QFileInfo(QFile::decodeName(folder)).isDir())
        SSL_CTX_set_default_verify_file(context);
    SSL_CTX_set_default_verify_dir(context);
}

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
        loadSystemTrust(context);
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
        BIO* socket = ssl && noSignalSocketMethod() ? BIO_new(noSignalSocketMethod()) : nullptr;
        BIO* buffer = socket ? BIO_new(BIO_f_buffer()) : nullptr;
        if (!buffer || BIO_set_write_buffer_size(buffer, kWriteBufferSize) != 1) {
            BIO_free(buffer);
            BIO_free(socket);
            throw tlsFailure(QStringLiteral("cannot create TLS session"));
        }
        BIO_set_data(socket, reinterpret_cast<void*>(intptr_t(fd)));
        // Records are written through a buffer, so that a large text goes out in a few large
        // sends rather than one per 16 KB record; reads come straight from the socket. The
        // session owns both BIOs from here (the socket one twice: as reader and in the chain).
        BIO_push(buffer, socket);
        BIO_up_ref(socket);
        SSL_set_bio(ssl, socket, buffer);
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
    : m_d(std::make_unique<Private>())
{
    ERR_clear_error();
    m_d->createContext(options);
    m_d->createSession(fd, serverName);
}

TlsSession::~TlsSession() = default;

TlsSession::Io TlsSession::handshake()
{
    ERR_clear_error();
    errno = 0;
    const Io io = m_d->outcome(SSL_do_handshake(m_d->ssl), "TLS handshake");
    if (io == Io::Eof)
        throw NetError(NetErrorKind::Tls, QStringLiteral("TLS handshake: connection closed"));
    return io;
}

TlsSession::Io TlsSession::read(char* data, size_t size, size_t& done)
{
    ERR_clear_error();
    errno = 0;
    done = 0;
    return m_d->outcome(SSL_read_ex(m_d->ssl, data, size, &done), "TLS read");
}

TlsSession::Io TlsSession::write(const char* data, size_t size, size_t& done)
{
    ERR_clear_error();
    errno = 0;
    done = 0;
    const Io io = m_d->outcome(SSL_write_ex(m_d->ssl, data, size, &done), "TLS write");
    if (io == Io::Eof)
        throw NetError(NetErrorKind::Closed, QStringLiteral("TLS write: connection closed"));
    return io;
}

TlsSession::Io TlsSession::flush()
{
    ERR_clear_error();
    errno = 0;
    BIO* buffer = SSL_get_wbio(m_d->ssl);
    if (BIO_flush(buffer) > 0)
        return Io::Done;
    if (BIO_should_retry(buffer))
        return Io::WantWrite;
    m_d->failed = true;
    if (errno != 0)
        throw netErrorFromErrno(errno, QStringLiteral("TLS write"));
    throw tlsFailure(QStringLiteral("TLS write"));
}

void TlsSession::shutdown() noexcept
{
    if (m_d->failed)
        return;
    SSL_shutdown(m_d->ssl);
    BIO_flush(SSL_get_wbio(m_d->ssl));
    ERR_clear_error();
}

QString TlsSession::protocolVersion() const
{
    return QString::fromLatin1(SSL_get_version(m_d->ssl));
}

quint64 TlsSession::bytesToSocket() const
{
    // The write chain is the buffer over the socket BIO; the socket BIO counts what it sent.
    BIO* socket = BIO_next(SSL_get_wbio(m_d->ssl));
    return socket ? quint64(BIO_number_written(socket)) : 0;
}

} // namespace mv
