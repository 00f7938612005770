#include "mail/smtp/DeliveryErrorMessage.h"

#include <QTest>

using mv::DeliveryStage;
using mv::NetErrorKind;
using mv::SmtpError;

namespace {

SmtpError NetFailure(NetErrorKind kind, const QString& detail = QStringLiteral("detail"))
{
    return SmtpError::fromNet(mv::NetError(kind, detail));
}

SmtpError Refusal(int code)
{
    return SmtpError::fromReply(code, QStringLiteral("CMD"), "text");
}

} // namespace

class TestDeliveryErrorMessage : public QObject
{
    Q_OBJECT
  private slots:
    void message_data()
    {
        QTest::addColumn<DeliveryStage>("stage");
        QTest::addColumn<SmtpError>("error");
        QTest::addColumn<QString>("message");
        const auto Connect = DeliveryStage::Connect;
        const auto Authenticate = DeliveryStage::Authenticate;
        const auto Send = DeliveryStage::Send;
        const QString couldNotConnect =
            QStringLiteral("Could not connect to SMTP server or SMTP server name is invalid.");

        QTest::newRow("unknown host")
            << Connect << NetFailure(NetErrorKind::HostNotFound) << "Host not found.";
        QTest::newRow("name without address")
            << Connect << NetFailure(NetErrorKind::NoAddress) << "Invalid SMTP server name.";
        QTest::newRow("refused") << Connect << NetFailure(NetErrorKind::ConnectionRefused)
                                 << "Connection refused.";
        QTest::newRow("time limit at connect")
            << Connect << NetFailure(NetErrorKind::TimedOut) << couldNotConnect;
        QTest::newRow("other socket error")
            << Connect << NetFailure(NetErrorKind::Io) << couldNotConnect;
        QTest::newRow("greeting refused") << Connect << Refusal(554) << couldNotConnect;
        QTest::newRow("TLS handshake at connect")
            << Connect << NetFailure(NetErrorKind::Tls) << couldNotConnect;
        QTest::newRow("certificate at connect")
            << Connect
            << NetFailure(NetErrorKind::CertificateRejected, QStringLiteral("hostname mismatch"))
            << "The certificate of the SMTP server smtp.example.org could not be verified: "
               "hostname mismatch.";
        QTest::newRow("certificate after STARTTLS")
            << Authenticate
            << NetFailure(NetErrorKind::CertificateRejected,
                          QStringLiteral("certificate has expired"))
            << "The certificate of the SMTP server smtp.example.org could not be verified: "
               "certificate has expired.";
        QTest::newRow("wrong logon")
            << Authenticate << Refusal(535) << "Invalid username or password.";
        QTest::newRow("other AUTH reply")
            << Authenticate << Refusal(534) << "Could not authenticate.534";
        QTest::newRow("STARTTLS refused")
            << Authenticate << Refusal(454) << "Could not authenticate.454";
        QTest::newRow("no STARTTLS")
            << Authenticate << SmtpError(SmtpError::Kind::NoStartTls, QStringLiteral("x"))
            << "Could not authenticate.";
        QTest::newRow("TLS handshake after STARTTLS")
            << Authenticate << NetFailure(NetErrorKind::Tls) << "Could not authenticate.";
        QTest::newRow("time limit at AUTH")
            << Authenticate << NetFailure(NetErrorKind::TimedOut) << "Could not authenticate.";
        QTest::newRow("530 at MAIL") << Send << Refusal(530) << "TLS requried.";
        QTest::newRow("535 when sending")
            << Send << Refusal(535) << "Invalid username or password.";
        QTest::newRow("recipient refused") << Send << Refusal(550) << "Could not send message.";
        QTest::newRow("dropped in DATA")
            << Send << NetFailure(NetErrorKind::Closed) << "Could not send message.";
        QTest::newRow("picture unreadable")
            << Send << SmtpError(SmtpError::Kind::MessageSource, QStringLiteral("x"))
            << "Could not send message.";
        QTest::newRow("over the SIZE limit") << Send << SmtpError::tooLarge(52428800, 26214400)
                                             << "The message is too large for the SMTP server: it "
                                                "has 52428800 bytes, the server accepts at most "
                                                "26214400 bytes.";
    }
    void message()
    {
        QFETCH(DeliveryStage, stage);
        QFETCH(SmtpError, error);
        QFETCH(QString, message);
        QCOMPARE(mv::DeliveryErrorMessage(stage, error, QStringLiteral("smtp.example.org")),
                 message);
    }
};

QTEST_APPLESS_MAIN(TestDeliveryErrorMessage)
#include "tst_DeliveryErrorMessage.moc"
