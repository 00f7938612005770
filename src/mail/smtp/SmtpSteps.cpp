/*
 * Drives one delivery through the SMTP client in steps (connect, authenticate, send, disconnect)
 * and reports each one to a DeliveryObserver. Each step wraps its client call in attempt, which
 * turns an SmtpError into a Status carrying a user text and a log detail. The idle callback keeps
 * the observer's events flowing while the client waits and turns a cancel request into a stop. The
 * destructor clears the callback because it captures this.
 */
#include "mail/smtp/SmtpSteps.h"

#include "mail/smtp/PrintableText.h"

namespace mv {

SmtpSteps::SmtpSteps(SmtpTransport& transport, DeliveryObserver& observer)
    : m_transport(transport), m_client(transport.client), m_observer(observer)
{
    m_client.setIdleCallback([this] {
        m_observer.processPendingEvents();
        return !cancelled();
    });
}

SmtpSteps::~SmtpSteps()
{
    m_client.setIdleCallback({});
}

bool SmtpSteps::cancelled()
{
    // Once set, m_cancelled stays true, so a cancel seen once still counts for the later steps and
    // for disconnect.
    if (m_observer.cancelRequested())
        m_cancelled = true;
    return m_cancelled;
}

bool SmtpSteps::checkpoint()
{
    m_observer.processPendingEvents();
    return !cancelled();
}

// Runs one step's exchange; the client's error becomes the text of the step.
template <typename Exchange> Status SmtpSteps::attempt(DeliveryStage stage, Exchange exchange)
{
    try {
        exchange();
        return {};
    } catch (const SmtpError& error) {
        // A cancel gives Failure::cancelled rather than an error text, and it is remembered for
        // the steps that follow.
        if (error.kind() == SmtpError::Kind::Cancelled) {
            m_cancelled = true;
            return Failure::cancelled();
        }
        return Failure{printableText(deliveryErrorMessage(stage, error, m_transport.host)),
                       printableText(error.detail())};
    }
}

Status SmtpSteps::connect()
{
    m_observer.showProgressText(tr("Connecting to SMTP server..."));
    return attempt(DeliveryStage::Connect, [this] {
        // The port is checked before it is narrowed to quint16, where 65536 would become 0. The
        // error is thrown as Network, so it is reported like a failed connection.
        if (m_transport.port <= 0 || m_transport.port > 65535)
            throw SmtpError(SmtpError::Kind::Network, QStringLiteral("port out of range"));
        m_client.connectToServer(m_transport.host, quint16(m_transport.port), m_transport.security);
    });
}

Status SmtpSteps::authenticate()
{
    m_observer.showProgressText(tr("Authenticate..."));
    // Without a token provider, or with an empty user name, the password logon runs.
    if (!m_transport.accessToken || m_transport.userName.isEmpty()) {
        return attempt(DeliveryStage::Authenticate, [this] {
            m_client.authenticate(m_transport.userName, m_transport.password);
        });
    }
    // The token is fetched just before use. If fetching fails, the step fails without sending
    // anything to the server.
    Result<QString> token = m_transport.accessToken();
    if (!token)
        return Failure{printableText(token.error()), printableText(token.failure().detail)};
    Status loggedOn = attempt(DeliveryStage::Authenticate, [this, &token] {
        m_client.authenticateWithToken(m_transport.userName, token.value());
    });
    // The token is wiped once attempt returns, whether the logon succeeded or failed with an
    // SmtpError.
    wipeSecret(token.value());
    return loggedOn;
}

Status SmtpSteps::send(const SmtpMessage& message)
{
    m_observer.showProgressText(tr("Start sending..."));
    // The extra 3 bytes are the closing ".\r\n": the client's progress counts them, but wireSize
    // leaves them out.
    m_observer.workBegin(message.wireSize + 3);
    return attempt(DeliveryStage::Send, [this, &message] {
        // The total that sendMail reports is ignored; workBegin above already set it.
        m_client.sendMail(message, [this](qint64 sent, qint64) { m_observer.work(sent); });
    });
}

void SmtpSteps::disconnect()
{
    // After a cancel, the progress text is left as it is; quit still runs to close the connection.
    if (m_client.isConnected() && !m_cancelled)
        m_observer.showProgressText(tr("Start disconnecting..."));
    m_client.quit();
}

} // namespace mv
