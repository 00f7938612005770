#pragma once

namespace mv {

// How the connection to the SMTP server is secured.
enum class SmtpSecurity
{
    None,         // unencrypted
    TlsAtConnect, // TLS handshake right after the TCP connection, before the greeting (RFC 8314)
    StartTls,     // plain connection, STARTTLS before the logon; refused when not offered
};

} // namespace mv
