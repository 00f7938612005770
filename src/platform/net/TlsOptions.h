#pragma once

#include <QString>

namespace mv {

// Settings of the TLS client. The server's certificate is always verified against the system's
// trust store (OpenSSL's default paths, so SSL_CERT_FILE and SSL_CERT_DIR apply) and its name
// checked; a private server's CA can be added here.
struct TlsOptions
{
    QString extraCaFile; // PEM file with further trusted CA certificates; empty for none
};

} // namespace mv
