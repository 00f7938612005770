/*
 * Maps the stored mail and delivery settings onto an SmtpTransport and its client's options.
 * transportOptionsFrom turns the Delivery settings into a TransportOptions; configureTransport
 * then applies the account settings and copies transport.options into the client, so
 * transport.options must be set before it runs.
 */
#include "mail/smtp/ConfigureTransport.h"

#include <algorithm>
#include <limits>

namespace mv {

namespace {

// Milliseconds for the client; a limit of more than about 24 days would not fit.
int milliseconds(int seconds)
{
    constexpr int kLargest = std::numeric_limits<int>::max() / 1000;
    // Clamping before multiplying keeps the product in range; e.g. -5 gives 0, and 3,000,000 s is
    // cut to 2,147,483 s, which is 2,147,483,000 ms.
    return std::clamp(seconds, 0, kLargest) * 1000;
}

// A deep copy: sharing the caller's buffer would leave nothing of our own to wipe.
void setPassword(SmtpTransport& transport, const QString& password)
{
    // The transport's previous password is wiped before the new copy replaces it.
    wipeSecret(transport.password);
    transport.password = QString(password.constData(), password.size());
}

} // namespace

TransportOptions transportOptionsFrom(const DeliverySettings& delivery)
{
    TransportOptions options;
    options.connectTimeoutMs = milliseconds(delivery.ConnectTimeout);
    options.replyTimeoutMs = milliseconds(delivery.ReplyTimeout);
    options.extraCaFile = delivery.ExtraCAFile;
    options.allowPlainTextLogon = delivery.AllowPlainTextLogon;
    return options;
}

std::optional<SmtpSecurity> securityOfConnectionType(int secureConnectionType)
{
    switch (secureConnectionType) {
    case 0:
        return SmtpSecurity::None;
    case 1:
    case 3:
        return SmtpSecurity::TlsAtConnect;
    case 2:
        return SmtpSecurity::StartTls;
    default:
        return std::nullopt;
    }
}

bool configureTransport(SmtpTransport& transport, const MailSettings& settings)
{
    // The security mode cannot change on an open connection.
    if (transport.client.isConnected())
        transport.client.quit();

    transport.host = settings.SMTPServer;
    transport.port = settings.SMTPPort;
    if (settings.UseSpecSMTP) {
        transport.userName = settings.SMTPUserName;
        setPassword(transport, settings.SMTPPassword);
    } else {
        setPassword(transport, settings.Password);
        transport.userName = settings.UserName;
        if (settings.UseUsernameWithoutServer) {
            const qsizetype at = settings.UserName.indexOf(u'@');
            // E.g. "name@host" gives "name"; a user name without "@" gives an empty logon name.
            transport.userName = at < 0 ? QString() : settings.UserName.left(at);
        }
    }
    if (const auto security = securityOfConnectionType(settings.SecureConnectionType))
        transport.security = *security;

    // Starting from the client's current options keeps every field that is not set here.
    SmtpClientOptions options = transport.client.options();
    options.connectTimeoutMs = transport.options.connectTimeoutMs;
    options.replyTimeoutMs = transport.options.replyTimeoutMs;
    options.tls.extraCaFile = transport.options.extraCaFile;
    options.ehloDomain = transport.options.ehloDomain;
    options.allowPlainTextLogon = transport.options.allowPlainTextLogon;
    options.trustLoopback = transport.options.trustLoopback;
    transport.client.setOptions(options);
    return true;
}

} // namespace mv
