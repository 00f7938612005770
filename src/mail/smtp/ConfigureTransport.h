#pragma once

#include "mail/smtp/SmtpTransport.h"
#include "settings/DeliverySettings.h"
#include "settings/MailSettings.h"

#include <optional>

namespace mv {

// The security mode of a SecureConnectionType value; none for values outside 0 to 3.
// 0 "No": none; 1 "TLS, if available": TLS at connect; 2 "TLS": STARTTLS required;
// 3 "SSL": TLS at connect, as the name promises a connection secured from its start.
std::optional<SmtpSecurity> securityOfConnectionType(int secureConnectionType);

// The transport options of the store's "Delivery" settings: the time limits in milliseconds
// (a limit of more than about 24 days is cut to what a wait can take), the CA file and whether a
// password may go unencrypted.
TransportOptions transportOptionsFrom(const DeliverySettings& delivery);

// Applies the account settings to the transport: closes a connection left open, takes server and
// port, the logon (SMTPUserName/SMTPPassword with UseSpecSMTP; else Password with UserName, or
// with the part of UserName before its first "@" when UseUsernameWithoutServer is set, empty
// when it has none) and the security mode (an unknown SecureConnectionType keeps the mode the
// transport had), and hands transport.options to the client. The password is copied into a
// buffer of the transport's own, so that it can be wiped. Always returns true.
bool configureTransport(SmtpTransport& transport, const MailSettings& settings);

} // namespace mv
