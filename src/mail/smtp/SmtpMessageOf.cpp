#include "mail/smtp/SmtpMessageOf.h"

namespace mv {

SmtpMessage smtpMessageOf(const MailMessage& message)
{
    SmtpMessage result;
    result.sender = message.envelopeSender();
    result.recipients = message.envelopeRecipients();
    result.size = message.size(MessageWriteMode::Plain);
    result.wireSize = message.size(MessageWriteMode::DotStuffed);
    // The message stuffs its dots itself; the client sends the text as written.
    result.write = [&message](const SmtpChunkSink& sink) {
        return message.writeTo(sink, MessageWriteMode::DotStuffed);
    };
    return result;
}

} // namespace mv
