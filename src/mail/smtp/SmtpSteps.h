#pragma once

#include "mail/smtp/DeliveryErrorMessage.h"
#include "mail/smtp/DeliveryObserver.h"
#include "mail/smtp/SmtpTransport.h"
#include "platform/Result.h"

#include <QCoreApplication>

namespace mv {

// The steps every exchange with the account's server goes through, written once for delivery
// and the connection test: connect (TLS at connect, greeting, EHLO or HELO), STARTTLS and AUTH,
// MAIL, RCPT and DATA, then QUIT. Each step shows its progress text ("Connecting to SMTP
// server...", "Authenticate...", "Start sending...", "Start disconnecting...") and returns a
// Status whose failure carries the text delivery shows for that step (DeliveryErrorMessage),
// with control characters replaced; what to do after a failure is the caller's.
//
// Cancel: while the steps live, the client asks the observer for pending events and the cancel
// flag whenever it waits on the network; a cancel stops the exchange at once (the connection is
// dropped) and the step fails with a cancelled Failure. The flag is sticky: once seen, every
// later checkpoint() is false. Nothing here throws.
class SmtpSteps
{
    Q_DECLARE_TR_FUNCTIONS(SmtpSteps)

  public:
    SmtpSteps(SmtpTransport& transport, DeliveryObserver& observer);
    ~SmtpSteps();
    SmtpSteps(const SmtpSteps&) = delete;
    SmtpSteps& operator=(const SmtpSteps&) = delete;

    // Asks the observer for the cancel flag; true once it has been seen.
    bool cancelled();
    // The flag as last seen, without asking again.
    bool wasCancelled() const { return m_cancelled; }
    // Between steps: processes pending events and tells whether to go on.
    bool checkpoint();

    // "Connecting to SMTP server...": connect, TLS at connect, greeting, EHLO or HELO.
    Status connect();
    // "Authenticate...": STARTTLS when chosen, then AUTH with the password, or with the token
    // of the transport's accessToken (a token that cannot be had fails with its own text).
    Status authenticate();
    // "Start sending...": MAIL, RCPT and DATA, reporting the upload's progress as work.
    Status send(const SmtpMessage& message);
    // "Start disconnecting..." (not after a cancel) and QUIT, when connected.
    void disconnect();

  private:
    template <typename Exchange> Status attempt(DeliveryStage stage, Exchange exchange);

    SmtpTransport& m_transport;
    SmtpClient& m_client;
    DeliveryObserver& m_observer;
    bool m_cancelled = false;
};

} // namespace mv
