#include "mail/smtp/ConnectionTest.h"

#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/DeliveryErrorMessage.h"
#include "mail/smtp/PrintableText.h"

namespace mv {

namespace {

// One run of the test; holds what the steps share.
class ConnectionTest
{
  public:
    ConnectionTest(const MailSettings& settings, const TransportOptions& options,
                   DeliveryObserver& observer, AccessTokenSource accessToken)
        : m_client(m_transport.client), m_observer(observer)
    {
        m_transport.options = options;
        configureTransport(m_transport, settings);
        m_transport.accessToken = std::move(accessToken);
    }

    ConnectionTestResult run()
    {
        m_client.setIdleCallback([this] {
            m_observer.processPendingEvents();
            return !cancelled();
        });
        if (connect() && checkpoint() && authenticate() && checkpoint())
            judgeLogon();
        if (m_client.isConnected() && !m_result.cancelled)
            m_observer.showProgressText(QStringLiteral("Start disconnecting..."));
        m_client.quit();
        m_client.setIdleCallback({});
        if (m_result.cancelled) {
            m_result.succeeded = false;
            m_result.message.clear();
        }
        return m_result;
    }

  private:
    // Runs one step's exchange; a failure is worded as delivery words it in that step.
    template <typename Exchange> bool attempt(DeliveryStage stage, Exchange exchange)
    {
        try {
            exchange();
            return true;
        } catch (const SmtpError& error) {
            if (error.kind() == SmtpError::Kind::Cancelled)
                m_result.cancelled = true;
            else
                fail(deliveryErrorMessage(stage, error, m_transport.host), error.detail());
            return false;
        }
    }

    void fail(const QString& message, const QString& detail)
    {
        m_result.succeeded = false;
        m_result.message = printableText(message);
        m_result.detail = printableText(detail);
    }

    bool cancelled()
    {
        if (m_observer.cancelRequested())
            m_result.cancelled = true;
        return m_result.cancelled;
    }

    bool checkpoint()
    {
        m_observer.processPendingEvents();
        return !cancelled();
    }

    bool connect()
    {
        m_observer.showProgressText(QStringLiteral("Connecting to SMTP server..."));
        return attempt(DeliveryStage::Connect, [this] {
            if (m_transport.port <= 0 || m_transport.port > 65535)
                throw SmtpError(SmtpError::Kind::Network, QStringLiteral("port out of range"));
            m_client.connectToServer(m_transport.host, quint16(m_transport.port),
                                     m_transport.security);
        });
    }

    bool authenticate()
    {
        m_observer.showProgressText(QStringLiteral("Authenticate..."));
        if (!m_transport.accessToken || m_transport.userName.isEmpty()) {
            return attempt(DeliveryStage::Authenticate, [this] {
                m_client.authenticate(m_transport.userName, m_transport.password);
            });
        }
        Result<QString> token = m_transport.accessToken();
        if (!token) {
            fail(token.error(), token.failure().detail);
            return false;
        }
        const bool loggedOn = attempt(DeliveryStage::Authenticate, [this, &token] {
            m_client.authenticateWithToken(m_transport.userName, token.value());
        });
        wipeSecret(token.value());
        return loggedOn;
    }

    // The client logs on only when the server offers a mechanism it knows; a test that passed
    // without a logon says so, as delivery would still be refused by a server that hides its
    // logon behind STARTTLS.
    void judgeLogon()
    {
        const QString& server = m_transport.host;
        const SmtpExtensions& offered = m_client.extensions();
        const bool encrypted = m_client.isEncrypted();
        if (m_transport.userName.isEmpty()) {
            succeed(ConnectionTestText::NoLogonName.arg(server));
        } else if (m_transport.accessToken ? offered.offersAuth(QStringLiteral("OAUTHBEARER")) ||
                                                 offered.offersAuth(QStringLiteral("XOAUTH2"))
                                           : offered.offersAuth(QStringLiteral("LOGIN")) ||
                                                 offered.offersAuth(QStringLiteral("PLAIN"))) {
            succeed(encrypted ? ConnectionTestText::LoggedOnEncrypted.arg(
                                    server, m_transport.userName, m_client.tlsVersion())
                              : ConnectionTestText::LoggedOnUnencrypted.arg(server,
                                                                            m_transport.userName));
        } else if (!encrypted && offered.startTls) {
            fail(ConnectionTestText::LogonOnlyAfterTls.arg(server),
                 QStringLiteral("no AUTH offered before STARTTLS"));
        } else {
            succeed(ConnectionTestText::NoLogonOffered.arg(server));
        }
    }

    void succeed(const QString& message)
    {
        m_result.succeeded = true;
        m_result.message = printableText(message);
    }

    SmtpTransport m_transport;
    SmtpClient& m_client;
    DeliveryObserver& m_observer;
    ConnectionTestResult m_result;
};

} // namespace

ConnectionTestResult testConnection(const MailSettings& settings, const TransportOptions& options,
                                    DeliveryObserver& observer, AccessTokenSource accessToken)
{
    return ConnectionTest(settings, options, observer, std::move(accessToken)).run();
}

} // namespace mv
