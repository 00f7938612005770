/*
 * Table tests for deliveryErrorMessage, which turns a delivery stage and an SmtpError into the
 * text shown to the user, with the server's name put into certificate messages. The helpers build
 * the two usual error shapes: a network failure of a given kind and a refused reply with a code.
 * Further tests load a German or French catalogue through a Translations object. They check that
 * the same calls, and the DeliveryText functions callers compare against, then return translated
 * texts.
 */
#include "mail/smtp/DeliveryErrorMessage.h"
#include "platform/Translations.h"

#include <QTest>

using mv::DeliveryStage;
using mv::NetErrorKind;
using mv::SmtpError;

namespace {

// The detail defaults to a placeholder; only the certificate rows pass a real one, since those
// messages show it.
SmtpError netFailure(NetErrorKind kind, const QString& detail = QStringLiteral("detail"))
{
    return SmtpError::fromNet(mv::NetError(kind, detail));
}

// Only the code varies; the command and reply text stay fixed, so the rows show which texts depend
// on the code alone.
SmtpError refusal(int code)
{
    return SmtpError::fromReply(code, QStringLiteral("CMD"), "text");
}

} // namespace

class TestDeliveryErrorMessage : public QObject
{
    Q_OBJECT
  private slots:
    // One error gives different texts by stage: a TLS failure or time limit at Connect gives the
    // generic connect text, at Authenticate the authentication text; 535 means a wrong logon both
    // at Authenticate and at Send.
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
            << Connect << netFailure(NetErrorKind::HostNotFound) << "Host not found.";
        QTest::newRow("name without address")
            << Connect << netFailure(NetErrorKind::NoAddress) << "Invalid SMTP server name.";
        QTest::newRow("refused") << Connect << netFailure(NetErrorKind::ConnectionRefused)
                                 << "Connection refused.";
        QTest::newRow("time limit at connect")
            << Connect << netFailure(NetErrorKind::TimedOut) << couldNotConnect;
        QTest::newRow("other socket error")
            << Connect << netFailure(NetErrorKind::Io) << couldNotConnect;
        // A refused greeting is not reported by its code; it falls back to the generic connect
        // text.
        QTest::newRow("greeting refused") << Connect << refusal(554) << couldNotConnect;
        QTest::newRow("TLS handshake at connect")
            << Connect << netFailure(NetErrorKind::Tls) << couldNotConnect;
        QTest::newRow("certificate at connect")
            << Connect
            << netFailure(NetErrorKind::CertificateRejected, QStringLiteral("hostname mismatch"))
            << "The certificate of the SMTP server smtp.example.org could not be verified: "
               "hostname mismatch.";
        QTest::newRow("certificate after STARTTLS")
            << Authenticate
            << netFailure(NetErrorKind::CertificateRejected,
                          QStringLiteral("certificate has expired"))
            << "The certificate of the SMTP server smtp.example.org could not be verified: "
               "certificate has expired.";
        QTest::newRow("wrong logon")
            << Authenticate << refusal(535) << "Invalid username or password.";
        QTest::newRow("password would go unencrypted")
            << Authenticate << SmtpError(SmtpError::Kind::PlainTextLogon, QStringLiteral("x"))
            << "The password would be sent unencrypted, so the logon was not attempted. Choose "
               "TLS in the mail settings.";
        // For other AUTH replies and a refused STARTTLS the reply code follows the text directly,
        // as in "Could not authenticate.534"; an error without a reply code, such as a missing
        // STARTTLS, gets the text alone.
        QTest::newRow("other AUTH reply")
            << Authenticate << refusal(534) << "Could not authenticate.534";
        QTest::newRow("STARTTLS refused")
            << Authenticate << refusal(454) << "Could not authenticate.454";
        QTest::newRow("no STARTTLS")
            << Authenticate << SmtpError(SmtpError::Kind::NoStartTls, QStringLiteral("x"))
            << "Could not authenticate.";
        QTest::newRow("TLS handshake after STARTTLS")
            << Authenticate << netFailure(NetErrorKind::Tls) << "Could not authenticate.";
        QTest::newRow("time limit at AUTH")
            << Authenticate << netFailure(NetErrorKind::TimedOut) << "Could not authenticate.";
        QTest::newRow("530 at MAIL") << Send << refusal(530) << "TLS requried.";
        QTest::newRow("535 when sending")
            << Send << refusal(535) << "Invalid username or password.";
        QTest::newRow("recipient refused") << Send << refusal(550) << "Could not send message.";
        QTest::newRow("dropped in DATA")
            << Send << netFailure(NetErrorKind::Closed) << "Could not send message.";
        QTest::newRow("picture unreadable")
            << Send << SmtpError(SmtpError::Kind::MessageSource, QStringLiteral("x"))
            << "Could not send message.";
        // tooLarge takes the message size first and the limit second, and the text shows them in
        // that order, as plain digits without grouping.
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
        QCOMPARE(mv::deliveryErrorMessage(stage, error, QStringLiteral("smtp.example.org")),
                 message);
    }

    // With a catalogue for the user's language the texts come in it, the server's name and
    // the numbers in their places.
    void messageInTheUsersLanguage_data()
    {
        // Rows with the host name and with two numbers check that placeholders survive
        // translation; the French text keeps its no-break space before the colon.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<DeliveryStage>("stage");
        QTest::addColumn<SmtpError>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("German refused")
            << "de_DE" << DeliveryStage::Connect << netFailure(NetErrorKind::ConnectionRefused)
            << QString::fromUtf8("Verbindung abgelehnt.");
        QTest::newRow("German AUTH reply")
            << "de_DE" << DeliveryStage::Authenticate << refusal(534)
            << QString::fromUtf8("Authentifizierung fehlgeschlagen.534");
        QTest::newRow("German certificate")
            << "de_DE" << DeliveryStage::Connect
            << netFailure(NetErrorKind::CertificateRejected, QStringLiteral("hostname mismatch"))
            << QString::fromUtf8("Das Zertifikat des SMTP-Servers smtp.example.org konnte nicht "
                                 "überprüft werden: hostname mismatch.");
        QTest::newRow("French over the SIZE limit")
            << "fr_FR" << DeliveryStage::Send << SmtpError::tooLarge(52428800, 26214400)
            << QString::fromUtf8("Le message est trop volumineux pour le serveur SMTP\u00a0: il "
                                 "fait 52428800 octets, le serveur accepte au plus 26214400 "
                                 "octets.");
        QTest::newRow("French 530 at MAIL")
            << "fr_FR" << DeliveryStage::Send << refusal(530) << QStringLiteral("TLS requis.");
    }
    void messageInTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(DeliveryStage, stage);
        QFETCH(SmtpError, error);
        QFETCH(QString, message);
        // The Translations object is kept until the end of the test, so the call below runs under
        // it; the language check fails the row if no catalogue was found, instead of comparing
        // English with a translation.
        const mv::Translations translations{QLocale(locale)};
        QVERIFY(!translations.language().isEmpty());
        QCOMPARE(mv::deliveryErrorMessage(stage, error, QStringLiteral("smtp.example.org")),
                 message);
    }

    // Callers that recognise a failure by its text (the command line's hint for a refused
    // plain-text logon) compare with the function, which speaks the same language as the
    // failure; the constant stays the English source.
    void textsOfTheCallersFollowTheLanguage()
    {
        const mv::Translations translations{QLocale(QStringLiteral("de_DE"))};
        const QString shown = mv::deliveryErrorMessage(
            DeliveryStage::Authenticate,
            SmtpError(SmtpError::Kind::PlainTextLogon, QStringLiteral("x")),
            QStringLiteral("smtp.example.org"));
        // plainTextLogonRefused() gives the text in the current language, so a caller comparing
        // with it matches, while the constant keeps the English wording and so differs under
        // German.
        QCOMPARE(shown, mv::DeliveryText::plainTextLogonRefused());
        QVERIFY(shown != mv::DeliveryText::kPlainTextLogonRefused);
        QCOMPARE(mv::deliveryErrorMessage(DeliveryStage::Connect,
                                          netFailure(NetErrorKind::TimedOut),
                                          QStringLiteral("smtp.example.org")),
                 mv::DeliveryText::couldNotConnect());
        // Shows that the German catalogue really took effect, so the equality above is not two
        // English texts agreeing.
        QVERIFY(mv::DeliveryText::couldNotConnect().startsWith(QStringLiteral("Keine Verbindung")));
    }
};

QTEST_GUILESS_MAIN(TestDeliveryErrorMessage)
#include "tst_DeliveryErrorMessage.moc"
