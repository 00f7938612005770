#pragma once

#include "platform/net/NetError.h"

#include <QString>

#include <stdexcept>

namespace mv {

// Every failure of the SMTP client is thrown as an SmtpError; DeliveryErrorMessage turns it into
// the text a user sees. detail() is for logs: it never carries a password or message content,
// and what it quotes of a server's reply has its control characters replaced (PrintableText).
class SmtpError : public std::runtime_error
{
  public:
    enum class Kind
    {
        Network,        // the connection failed; netKind() says how
        Reply,          // the server refused with replyCode()
        NoStartTls,     // STARTTLS is required but the server does not offer it
        TooLarge,       // the message is larger than the server's SIZE limit
        BadAddress,     // an envelope address that cannot be put into a command
        Protocol,       // the server's answer makes no sense
        MessageSource,  // the message could not be read while sending (a picture file)
        PlainTextLogon, // the password would go unencrypted to a server elsewhere (LogonPolicy)
        Cancelled,      // the caller stopped the exchange; the connection has been dropped
        NoTokenLogon,   // an OAuth2 logon, but the server offers neither OAUTHBEARER nor XOAUTH2
    };

    SmtpError(Kind kind, const QString& detail);
    static SmtpError fromNet(const NetError& error);
    static SmtpError fromReply(int code, const QString& command, const QByteArray& serverText);
    static SmtpError tooLarge(qint64 messageSize, qint64 sizeLimit);

    Kind kind() const { return m_kind; }
    NetErrorKind netKind() const { return m_netKind; }
    int replyCode() const { return m_replyCode; }
    qint64 messageSize() const { return m_messageSize; }
    qint64 sizeLimit() const { return m_sizeLimit; }
    QString detail() const { return QString::fromUtf8(what()); }

  private:
    Kind m_kind;
    NetErrorKind m_netKind = NetErrorKind::Io;
    int m_replyCode = 0;
    qint64 m_messageSize = 0;
    qint64 m_sizeLimit = 0;
};

} // namespace mv
