/*
 * Checks that mv::printableText replaces control and direction characters with U+FFFD and leaves
 * other text alone. It also checks that server text passed to SmtpError keeps none of these
 * characters. Each data row gives an input and the exact expected output, so every replaced
 * character is visible as one R. serverTextInErrors tests the same rule through
 * SmtpError::fromReply and mv::takeSmtpReply.
 */
#include "mail/smtp/PrintableText.h"
#include "mail/smtp/SmtpError.h"
#include "mail/smtp/SmtpReply.h"

#include <QTest>

namespace {
// U+FFFD, the Unicode replacement character. Each expected string is built from it so that one
// replaced character counts as one R.
const QChar R = QChar::ReplacementCharacter;
}

class TestPrintableText : public QObject
{
    Q_OBJECT
  private slots:
    void replaced_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text stays") << "5.7.1 Relaying denied, sorry \u00e9"
                                          << "5.7.1 Relaying denied, sorry \u00e9";
        // Only the escape byte is replaced. The printable rest of the sequence stays, so
        // "\x1b[31m" becomes R followed by "[31m".
        QTest::newRow("terminal colour") << "\x1b[31mred" << QString(R) + "[31mred";
        QTest::newRow("window title and bell")
            << "\x1b]0;owned\x07!" << QString(R) + "]0;owned" + R + "!";
        QTest::newRow("a faked second line")
            << "ok\r\nmailvane-send: sent" << QString("ok") + R + R + "mailvane-send: sent";
        // Tab is replaced like any other control character. DEL (0x7f) and the C1 character U+009B
        // are each replaced by one R.
        QTest::newRow("tab, DEL and C1")
            << "a\tb\x7f\u009bc" << QString("a") + R + "b" + R + R + "c";
        // U+202E, a right-to-left override, is replaced although it is not a control character.
        QTest::newRow("text turned around") << "txt.\u202eexe" << QString("txt.") + R + "exe";
    }
    void replaced()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(mv::printableText(text), shown);
    }

    // What a server says reaches a detail only after the replacement.
    void serverTextInErrors()
    {
        // The detail is "command: code text", e.g. "RCPT TO: 550 no " followed by the text with
        // its escape byte replaced.
        const mv::SmtpError refusal =
            mv::SmtpError::fromReply(550, QStringLiteral("RCPT TO"), "no \x1b[2J such user");
        QCOMPARE(refusal.detail(), QStringLiteral("RCPT TO: 550 no ") + R + "[2J such user");

        // Not a reply at all. takeSmtpReply must throw, and the detail of what it throws must hold
        // neither ESC (0x1b) nor BEL (7).
        QByteArray notAReply = "hello \x1b]0;x\x07\r\n";
        try {
            mv::takeSmtpReply(notAReply);
            QFAIL("a line that is no reply was taken");
        } catch (const mv::SmtpError& error) {
            QVERIFY2(!error.detail().contains(QChar(0x1b)) && !error.detail().contains(QChar(7)),
                     qPrintable(error.detail()));
        }
    }
};

QTEST_APPLESS_MAIN(TestPrintableText)
#include "tst_PrintableText.moc"
