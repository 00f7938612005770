#pragma once

namespace mv {

// The values of "SecureConnectionType" (MailSettings) and of a profile's
// "secureconnectiontype", with the captions of the mail settings dialog's radio buttons.
enum class SecureConnectionType : int
{
    None = 0,           // "No"
    TlsIfAvailable = 1, // "TLS, if available"
    Tls = 2,            // "TLS": STARTTLS, required
    Ssl = 3,            // "SSL": TLS from the start of the connection
};

inline constexpr bool isSecureConnectionType(int value)
{
    return value >= int(SecureConnectionType::None) && value <= int(SecureConnectionType::Ssl);
}

} // namespace mv
