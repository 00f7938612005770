#pragma once

#include "mail/mime/MailMessage.h"
#include "mail/smtp/SmtpMessage.h"

namespace mv {

// What the SMTP client sends of a built message: its envelope, its sizes and its dot-stuffed
// text. The message must outlive the result.
SmtpMessage smtpMessageOf(const MailMessage& message);

} // namespace mv
