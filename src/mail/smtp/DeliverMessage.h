#pragma once

#include "mail/mime/MailMessage.h"
#include "mail/smtp/DeliveryObserver.h"
#include "mail/smtp/SmtpTransport.h"

#include "platform/Result.h"

namespace mv {

// Delivers a message with a configured transport (ConfigureTransport), in these steps:
//  1. a connection left from earlier is closed quietly;
//  2. "Connecting to SMTP server...": connect, TLS at connect, greeting, EHLO or HELO;
//  3. checkpoint: cancelled -> quit; not connected -> "Could not connect to SMTP server or SMTP
//     server name is invalid." (so a failed connection shows its own text, then this one);
//  4. checkpoint: cancelled -> quit; else "Authenticate...": STARTTLS, AUTH;
//  5. unless cancelled: "Start sending...": the mailer name goes into the message, then MAIL,
//     RCPT, DATA with work notifications;
//  6. checkpoint: "Start disconnecting..." and QUIT, or QUIT without the text when cancelled.
// A failure in a step is shown (observer and Status) and the connection is closed quietly, so
// the later steps do nothing; the failures shown follow each other in the Status (Failure::then).
// Nothing is shown on success. Never throws. The SIZE limit of the server's last EHLO before the
// message is left in transport.serverSizeLimit, also when the delivery fails.
//
// Cancel is read at the checkpoints and also while the exchange waits on the network and after
// every chunk of the message: it stops the exchange at once, dropping the connection without
// QUIT, so that a half-sent message is never completed (a server delivers nothing without the
// final "."). After the final "." Cancel changes nothing: the server's reply is awaited (up to
// the client's dataEndReplyTimeoutMs) and decides, so a message the server accepted is reported
// as sent. Texts that come from outside (a server's reply) reach the observer and the result
// with their control characters replaced. A delivery stopped by Cancel fails cancelled (after
// any failure shown before it). The transport's password is wiped at the end.
Status deliverMessage(SmtpTransport& transport, MailMessage& message, DeliveryObserver& observer);

// The same for a message given in the client's own terms (tests, other message sources).
Status deliverMessage(SmtpTransport& transport, const SmtpMessage& message,
                      DeliveryObserver& observer);

// Disconnects with the polite QUIT exchange and ignores every error.
void closeConnectionQuietly(SmtpTransport& transport);

} // namespace mv
