/*
 * Checks an account's SMTP settings by connecting and logging on without sending mail.
 * ConnectionTest builds its own transport from the settings and options; run() then connects,
 * authenticates, judges the outcome from the server's offered logon mechanisms and disconnects in
 * every case. SmtpSteps is made only after configureTransport, so it works on the finished
 * transport.
 */
#include "mail/smtp/ConnectionTest.h"

#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/PrintableText.h"
#include "mail/smtp/SmtpSteps.h"

#include <optional>

namespace mv {

namespace {

// One run of the test; holds what the steps share.
class ConnectionTest
{
  public:
    ConnectionTest(const MailSettings& settings, const TransportOptions& options,
                   DeliveryObserver& observer, AccessTokenSource accessToken)
        : m_client(m_transport.client)
    {
        m_transport.options = options;
        configureTransport(m_transport, settings);
        m_transport.accessToken = std::move(accessToken);
        m_steps.emplace(m_transport, observer);
    }

    Result<QString> run()
    {
        SmtpSteps& steps = *m_steps;
        Result<QString> result = Failure::cancelled();
        Status step = steps.connect();
        bool goOn = step.ok() && steps.checkpoint();
        if (goOn) {
            step = steps.authenticate();
            goOn = step.ok() && steps.checkpoint();
        }
        if (goOn)
            result = judgeLogon();
        else if (!step)
            result = step.failure();
        steps.disconnect();
        // A cancel noticed at any point, the disconnect included, overrides whatever result was
        // reached.
        if (steps.wasCancelled())
            return Failure::cancelled();
        return result;
    }

  private:
    // The client logs on only when the server offers a mechanism it knows; a test that passed
    // without a logon says so, as delivery would still be refused by a server that hides its
    // logon behind STARTTLS.
    Result<QString> judgeLogon()
    {
        const QString& server = m_transport.host;
        const SmtpExtensions& offered = m_client.extensions();
        const bool encrypted = m_client.isEncrypted();
        if (m_transport.userName.isEmpty())
            return printableText(
                ConnectionTestText::text(ConnectionTestText::kNoLogonNameSource).arg(server));
        // With a token source the test looks for either OAuth mechanism, without one for LOGIN or
        // PLAIN; either of the pair counts as logged on.
        if (m_transport.accessToken ? offered.offersAuth(QStringLiteral("OAUTHBEARER")) ||
                                          offered.offersAuth(QStringLiteral("XOAUTH2"))
                                    : offered.offersAuth(QStringLiteral("LOGIN")) ||
                                          offered.offersAuth(QStringLiteral("PLAIN"))) {
            return printableText(
                encrypted ? ConnectionTestText::text(ConnectionTestText::kLoggedOnEncryptedSource)
                                .arg(server, m_transport.userName, m_client.tlsVersion())
                          : ConnectionTestText::text(ConnectionTestText::kLoggedOnUnencryptedSource)
                                .arg(server, m_transport.userName));
        }
        // Unencrypted, with STARTTLS offered and no usable mechanism, is a failure, as delivery
        // would be refused; otherwise the server simply asks for no logon.
        if (!encrypted && offered.startTls)
            return Failure{
                printableText(ConnectionTestText::text(ConnectionTestText::kLogonOnlyAfterTlsSource)
                                  .arg(server)),
                QStringLiteral("no AUTH offered before STARTTLS")};
        return printableText(
            ConnectionTestText::text(ConnectionTestText::kNoLogonOfferedSource).arg(server));
    }

    SmtpTransport m_transport;
    SmtpClient& m_client;
    std::optional<SmtpSteps> m_steps; // made once the transport is configured
};

} // namespace

Result<QString> testConnection(const MailSettings& settings, const TransportOptions& options,
                               DeliveryObserver& observer, AccessTokenSource accessToken)
{
    return ConnectionTest(settings, options, observer, std::move(accessToken)).run();
}

} // namespace mv
