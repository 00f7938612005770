#include "mail/smtp/DeliverMessage.h"

#include "mail/smtp/DeliveryErrorMessage.h"
#include "mail/smtp/PrintableText.h"
#include "mail/smtp/SmtpMessageOf.h"
#include "mail/smtp/SmtpSteps.h"

namespace mv {

namespace {

// One run of the delivery steps; holds what the steps share.
class Delivery
{
  public:
    Delivery(SmtpTransport& transport, const SmtpMessage& message, DeliveryObserver& observer)
        : m_transport(transport), m_client(transport.client), m_message(message),
          m_observer(observer), m_steps(transport, observer)
    {
    }

    Status run()
    {
        m_transport.serverSizeLimit = -1;
        closeConnectionQuietly(m_transport);
        connect();
        checkConnected();
        authenticate();
        send();
        disconnect();
        // ConfigureTransport sets it again before the next send.
        wipeSecret(m_transport.password);
        // A Cancel that came after the final "." stopped nothing: the server has the message.
        if (m_sent)
            return {};
        if (m_steps.wasCancelled())
            m_failures.push_back(Failure::cancelled());
        if (m_failures.empty())
            return Failure{}; // not reached: every way of not sending shows why or was cancelled
        Failure first = std::move(m_failures.front());
        first.then.assign(std::make_move_iterator(m_failures.begin() + 1),
                          std::make_move_iterator(m_failures.end()));
        return first;
    }

  private:
    // A step's failure is shown and ends the connection; a cancel has dropped it already and
    // shows nothing.
    bool record(const Status& step)
    {
        if (step.ok())
            return true;
        if (!step.cancelled()) {
            fail(step.failure());
            closeConnectionQuietly(m_transport);
        }
        return false;
    }

    void fail(const Failure& failure)
    {
        m_failures.push_back(Failure{failure.message, failure.detail});
        m_observer.showError(failure.message);
    }

    void connect() { record(m_steps.connect()); }

    void checkConnected()
    {
        if (!m_steps.checkpoint())
            closeConnectionQuietly(m_transport);
        else if (!m_client.isConnected())
            fail(Failure{DeliveryText::couldNotConnect(), QStringLiteral("not connected")});
    }

    void authenticate()
    {
        if (!m_steps.checkpoint() || !m_client.isConnected()) {
            closeConnectionQuietly(m_transport);
            return;
        }
        record(m_steps.authenticate());
    }

    void send()
    {
        if (m_steps.cancelled() || !m_client.isConnected())
            return;
        if (m_client.extensions().size)
            m_transport.serverSizeLimit = m_client.extensions().sizeLimit;
        m_sent = record(m_steps.send(m_message));
    }

    void disconnect()
    {
        m_observer.processPendingEvents();
        if (!m_client.isConnected())
            return;
        m_steps.cancelled();
        m_steps.disconnect();
    }

    SmtpTransport& m_transport;
    SmtpClient& m_client;
    const SmtpMessage& m_message;
    DeliveryObserver& m_observer;
    SmtpSteps m_steps;
    std::vector<Failure> m_failures; // shown, in order
    bool m_sent = false;
};

} // namespace

Status deliverMessage(SmtpTransport& transport, const SmtpMessage& message,
                      DeliveryObserver& observer)
{
    return Delivery(transport, message, observer).run();
}

Status deliverMessage(SmtpTransport& transport, MailMessage& message, DeliveryObserver& observer)
{
    message.setMailer(transport.mailer);
    return deliverMessage(transport, smtpMessageOf(message), observer);
}

void closeConnectionQuietly(SmtpTransport& transport)
{
    transport.client.quit();
}

} // namespace mv
