#include "mail/smtp/DeliveryErrorMessage.h"

#include <optional>

namespace mv {

namespace {

using Kind = SmtpError::Kind;
using Net = NetErrorKind;

QString translated(const char* source)
{
    return QCoreApplication::translate(DeliveryText::kContext, source);
}

// One row: a stage (none: every stage), what the error must be, and how its text is made.
struct ErrorRule
{
    std::optional<DeliveryStage> stage;
    std::optional<Kind> kind;
    std::optional<Net> netKind;
    std::optional<int> replyCode;
    QString (*text)(const SmtpError& error, const QString& server);
};

// Failure texts. The first row that matches wins.
//
// Names and connections. Linux reports what Windows calls socket errors 11001, 11004 and 10061
// (the Winsock values the texts were made for) as follows:
//   EAI_NONAME (the resolver does not know the name)          -> Net::HostNotFound   "Host not
//   found." EAI_NODATA, EAI_ADDRFAMILY (the name has no address), and a text that is no valid host
//   name, checked before asking  -> Net::NoAddress      "Invalid SMTP server name." ECONNREFUSED
//   from the last address tried                  -> Net::ConnectionRefused "Connection refused."
//   everything else (EAI_AGAIN, ETIMEDOUT, ENETUNREACH, a time
//   limit, a refused greeting, a failed TLS handshake, ...)   -> "Could not connect to SMTP server
//   ..."
// A certificate that fails verification or the host-name check has its own text naming the
// server, in whichever stage the TLS handshake happens (at connect or after STARTTLS).
//
// A logon that would send the password unencrypted to a server elsewhere is refused before AUTH
// (LogonPolicy) with a text that says what to change.
//
// Server replies (RFC 5321 codes): 535 at AUTH is a wrong logon (RFC 4954); any other code at
// AUTH or STARTTLS is shown with its number; 530 at MAIL means the server wants TLS or a logon
// first (RFC 3207, RFC 4954). A time limit or a dropped connection fails the stage it hit.
const ErrorRule kRules[] = {
    {std::nullopt, Kind::Network, Net::CertificateRejected, std::nullopt,
     [](const SmtpError& e, const QString& server) {
         //: %1 is the server's name, %2 why the certificate failed (OpenSSL's own text).
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText",
                                             "The certificate of the SMTP server %1 could not be "
                                             "verified: %2."))
             .arg(server, e.detail());
     }},
    {DeliveryStage::Connect, Kind::Network, Net::HostNotFound, std::nullopt,
     [](const SmtpError&, const QString&) {
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Host not found."));
     }},
    {DeliveryStage::Connect, Kind::Network, Net::NoAddress, std::nullopt,
     [](const SmtpError&, const QString&) {
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Invalid SMTP server name."));
     }},
    {DeliveryStage::Connect, Kind::Network, Net::ConnectionRefused, std::nullopt,
     [](const SmtpError&, const QString&) {
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Connection refused."));
     }},
    {DeliveryStage::Connect, std::nullopt, std::nullopt, std::nullopt,
     [](const SmtpError&, const QString&) { return DeliveryText::couldNotConnect(); }},
    {DeliveryStage::Authenticate, Kind::PlainTextLogon, std::nullopt, std::nullopt,
     [](const SmtpError&, const QString&) { return DeliveryText::plainTextLogonRefused(); }},
    {DeliveryStage::Authenticate, Kind::NoTokenLogon, std::nullopt, std::nullopt,
     [](const SmtpError&, const QString& server) {
         return translated(
                    QT_TRANSLATE_NOOP("mv::DeliveryText",
                                      "%1 takes no OAuth2 sign-in (XOAUTH2 or OAUTHBEARER), so "
                                      "the logon was not attempted."))
             .arg(server);
     }},
    {DeliveryStage::Authenticate, Kind::Reply, std::nullopt, 535,
     [](const SmtpError&, const QString&) {
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Invalid username or password."));
     }},
    {DeliveryStage::Authenticate, Kind::Reply, std::nullopt, std::nullopt,
     [](const SmtpError& e, const QString&) {
         //: %1 is the server's reply code (a number such as 454), written straight after the
         //: sentence's full stop.
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Could not authenticate.%1"))
             .arg(e.replyCode());
     }},
    {DeliveryStage::Authenticate, std::nullopt, std::nullopt, std::nullopt,
     [](const SmtpError&, const QString&) {
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Could not authenticate."));
     }},
    {DeliveryStage::Send, Kind::TooLarge, std::nullopt, std::nullopt,
     [](const SmtpError& e, const QString&) {
         return translated(
                    QT_TRANSLATE_NOOP("mv::DeliveryText",
                                      "The message is too large for the SMTP server: it has %1 "
                                      "bytes, the server accepts at most %2 bytes."))
             .arg(e.messageSize())
             .arg(e.sizeLimit());
     }},
    {DeliveryStage::Send, Kind::Reply, std::nullopt, 530,
     [](const SmtpError&, const QString&) {
         //: The server wants TLS (or a logon) before it takes the message. The English source
         //: is misspelt and kept as it is; it means "TLS required."
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "TLS requried."));
     }},
    {DeliveryStage::Send, Kind::Reply, std::nullopt, 535,
     [](const SmtpError&, const QString&) {
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Invalid username or password."));
     }},
    {DeliveryStage::Send, std::nullopt, std::nullopt, std::nullopt,
     [](const SmtpError&, const QString&) {
         return translated(QT_TRANSLATE_NOOP("mv::DeliveryText", "Could not send message."));
     }},
};

bool matches(const ErrorRule& rule, DeliveryStage stage, const SmtpError& error)
{
    return (!rule.stage || *rule.stage == stage) && (!rule.kind || *rule.kind == error.kind()) &&
           (!rule.netKind || *rule.netKind == error.netKind()) &&
           (!rule.replyCode || *rule.replyCode == error.replyCode());
}

} // namespace

QString deliveryErrorMessage(DeliveryStage stage, const SmtpError& error, const QString& server)
{
    for (const ErrorRule& rule : kRules) {
        if (matches(rule, stage, error))
            return rule.text(error, server);
    }
    Q_UNREACHABLE(); // every stage has a catch-all row
    return {};
}

} // namespace mv
