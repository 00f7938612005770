#include "mail/smtp/ConfigureTransport.h"

namespace mv {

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
        transport.password = settings.SMTPPassword;
    } else {
        transport.password = settings.Password;
        transport.userName = settings.UserName;
        if (settings.UseUsernameWithoutServer) {
            const qsizetype at = settings.UserName.indexOf(u'@');
            transport.userName = at < 0 ? QString() : settings.UserName.left(at);
        }
    }
    if (const auto security = securityOfConnectionType(settings.SecureConnectionType))
        transport.security = *security;

    SmtpClientOptions options = transport.client.options();
    options.connectTimeoutMs = transport.options.connectTimeoutMs;
    options.replyTimeoutMs = transport.options.replyTimeoutMs;
    options.tls.extraCaFile = transport.options.extraCaFile;
    options.ehloDomain = transport.options.ehloDomain;
    transport.client.setOptions(options);
    return true;
}

} // namespace mv
