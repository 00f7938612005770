/*
 * Builds SmtpError values. The constructor stores the kind and uses the detail text as the what()
 * message. Three factories each fill the one extra field their kind needs: the network kind, the
 * reply code, or the two sizes. Server text is quoted only after it is cut short and its control
 * characters are replaced.
 */
#include "mail/smtp/SmtpError.h"

#include "mail/smtp/PrintableText.h"

namespace mv {

SmtpError::SmtpError(Kind kind, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_kind(kind)
{
}

SmtpError SmtpError::fromNet(const NetError& error)
{
    // A cancelled network wait becomes Kind::Cancelled, so callers can tell a stop by the caller
    // from a failed connection; netKind keeps the network kind either way.
    const bool cancelled = error.kind() == NetErrorKind::Cancelled;
    SmtpError result(cancelled ? Kind::Cancelled : Kind::Network, error.detail());
    result.m_netKind = error.kind();
    return result;
}

SmtpError SmtpError::fromReply(int code, const QString& command, const QByteArray& serverText)
{
    // At most 200 bytes of server text are quoted. For example, 550 to RCPT gives "RCPT: 550 "
    // followed by the cleaned text.
    SmtpError result(Kind::Reply, QStringLiteral("%1: %2 %3")
                                      .arg(command)
                                      .arg(code)
                                      .arg(printableText(QString::fromUtf8(serverText.left(200)))));
    result.m_replyCode = code;
    return result;
}

SmtpError SmtpError::tooLarge(qint64 messageSize, qint64 sizeLimit)
{
    SmtpError result(Kind::TooLarge,
                     QStringLiteral("message of %1 bytes over the limit of %2 bytes")
                         .arg(messageSize)
                         .arg(sizeLimit));
    result.m_messageSize = messageSize;
    result.m_sizeLimit = sizeLimit;
    return result;
}

} // namespace mv
