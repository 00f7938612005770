#include "mail/smtp/DeliverMessage.h"

#include "mail/smtp/DeliveryErrorMessage.h"
#include "mail/smtp/PrintableText.h"
#include "mail/smtp/SmtpMessageOf.h"

namespace mv {

namespace {

// One run of the delivery steps; holds what the steps share.
class Delivery
{
  public:
    Delivery(SmtpTransport& transport, const SmtpMessage& message, DeliveryObserver& observer)
        : m_transport(transport), m_client(transport.client), m_message(message),
          m_observer(observer)
    {
    }

    DeliveryResult run()
    {
        m_client.setIdleCallback([this] {
            m_observer.processPendingEvents();
            return !cancelled();
        });
        closeConnectionQuietly(m_transport);
        connect();
        checkConnected();
        authenticate();
        send();
        disconnect();
        // A Cancel that came after the final "." stopped nothing: the server has the message.
        if (m_result.sent)
            m_result.cancelled = false;
        m_client.setIdleCallback({});
        // ConfigureTransport sets it again before the next send.
        wipeSecret(m_transport.password);
        return m_result;
    }

  private:
    // Runs one step's exchange; a failure is shown and ends the connection. Cancel stops the
    // exchange at once (the client has dropped the connection) and shows nothing.
    template <typename Exchange> bool attempt(DeliveryStage stage, Exchange exchange)
    {
        try {
            exchange();
            return true;
        } catch (const SmtpError& error) {
            if (error.kind() == SmtpError::Kind::Cancelled) {
                m_result.cancelled = true;
                return false;
            }
            fail(deliveryErrorMessage(stage, error, m_transport.host), error.detail());
            closeConnectionQuietly(m_transport);
            return false;
        }
    }

    void fail(const QString& message, const QString& detail)
    {
        const QString shown = printableText(message);
        m_result.errors.append(shown);
        m_result.details.append(printableText(detail));
        m_observer.showError(shown);
    }

    bool cancelled()
    {
        if (m_observer.cancelRequested())
            m_result.cancelled = true;
        return m_result.cancelled;
    }

    void connect()
    {
        m_observer.showProgressText(QStringLiteral("Connecting to SMTP server..."));
        attempt(DeliveryStage::Connect, [this] {
            if (m_transport.port <= 0 || m_transport.port > 65535)
                throw SmtpError(SmtpError::Kind::Network, QStringLiteral("port out of range"));
            m_client.connectToServer(m_transport.host, quint16(m_transport.port),
                                     m_transport.security);
        });
    }

    void checkConnected()
    {
        m_observer.processPendingEvents();
        if (cancelled())
            closeConnectionQuietly(m_transport);
        else if (!m_client.isConnected())
            fail(DeliveryText::CouldNotConnect, QStringLiteral("not connected"));
    }

    void authenticate()
    {
        m_observer.processPendingEvents();
        if (cancelled() || !m_client.isConnected()) {
            closeConnectionQuietly(m_transport);
            return;
        }
        m_observer.showProgressText(QStringLiteral("Authenticate..."));
        if (!m_transport.accessToken || m_transport.userName.isEmpty()) {
            attempt(DeliveryStage::Authenticate,
                    [this] { m_client.authenticate(m_transport.userName, m_transport.password); });
            return;
        }
        Result<QString> token = m_transport.accessToken();
        if (!token) {
            fail(token.error(), token.failure().detail);
            closeConnectionQuietly(m_transport);
            return;
        }
        attempt(DeliveryStage::Authenticate, [this, &token] {
            m_client.authenticateWithToken(m_transport.userName, token.value());
        });
        wipeSecret(token.value());
    }

    void send()
    {
        if (cancelled() || !m_client.isConnected())
            return;
        if (m_client.extensions().size)
            m_result.serverSizeLimit = m_client.extensions().sizeLimit;
        m_observer.showProgressText(QStringLiteral("Start sending..."));
        m_observer.workBegin(m_message.wireSize + 3);
        m_result.sent = attempt(DeliveryStage::Send, [this] {
            m_client.sendMail(m_message, [this](qint64 sent, qint64) { m_observer.work(sent); });
        });
    }

    void disconnect()
    {
        m_observer.processPendingEvents();
        if (!m_client.isConnected())
            return;
        if (!cancelled())
            m_observer.showProgressText(QStringLiteral("Start disconnecting..."));
        closeConnectionQuietly(m_transport);
    }

    SmtpTransport& m_transport;
    SmtpClient& m_client;
    const SmtpMessage& m_message;
    DeliveryObserver& m_observer;
    DeliveryResult m_result;
};

} // namespace

DeliveryResult deliverMessage(SmtpTransport& transport, const SmtpMessage& message,
                              DeliveryObserver& observer)
{
    return Delivery(transport, message, observer).run();
}

DeliveryResult deliverMessage(SmtpTransport& transport, MailMessage& message,
                              DeliveryObserver& observer)
{
    message.setMailer(transport.mailer);
    return deliverMessage(transport, smtpMessageOf(message), observer);
}

void closeConnectionQuietly(SmtpTransport& transport)
{
    transport.client.quit();
}

} // namespace mv
