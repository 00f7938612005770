/*
 * Data-driven Qt tests for the SMTP reply reader and the EHLO extension parser. parse feeds a byte
 * buffer to mv::takeSmtpReply, which removes one complete reply from the front and returns its
 * code and line texts; if the final line has not arrived, it returns nothing and leaves the buffer
 * as it was. malformed expects an mv::SmtpError for bad or mismatched codes, a missing separator
 * and an overlong line with no end. extensions passes reply lines to mv::parseEhloReply and checks
 * the flags, size limit and AUTH mechanisms it derives.
 */
#include "mail/smtp/SmtpError.h"
#include "mail/smtp/SmtpExtensions.h"
#include "mail/smtp/SmtpReply.h"

#include <QTest>

class TestSmtpReply : public QObject
{
    Q_OBJECT
  private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code"); // 0: incomplete
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("rest"); // left in the buffer
        QTest::newRow("one line") << QByteArray("220 ready\r\n") << 220
                                  << QList<QByteArray>{"ready"} << QByteArray();
        // A code with nothing after it still yields one line text, an empty one, not an empty
        // list.
        QTest::newRow("code alone")
            << QByteArray("250\r\n") << 250 << QList<QByteArray>{""} << QByteArray();
        QTest::newRow("several lines")
            << QByteArray("250-mx.example\r\n250-SIZE 10\r\n250 HELP\r\n") << 250
            << QList<QByteArray>{"mx.example", "SIZE 10", "HELP"} << QByteArray();
        // A lone LF ends a line just as CRLF does.
        QTest::newRow("bare line feeds")
            << QByteArray("250-a\n250 b\n") << 250 << QList<QByteArray>{"a", "b"} << QByteArray();
        // Only the first complete reply is taken; the 354 reply stays in the buffer for the next
        // call.
        QTest::newRow("next reply stays") << QByteArray("250 ok\r\n354 go\r\n") << 250
                                          << QList<QByteArray>{"ok"} << QByteArray("354 go\r\n");
        QTest::newRow("line without end")
            << QByteArray("220 rea") << 0 << QList<QByteArray>() << QByteArray("220 rea");
        // Two continuation lines arrived but no final line with a space after the code, so nothing
        // is taken and the buffer stays whole for a retry once more bytes come.
        QTest::newRow("last line missing")
            << QByteArray("250-a\r\n250-b\r\n") << 0 << QList<QByteArray>()
            << QByteArray("250-a\r\n250-b\r\n");
    }
    void parse()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, rest);
        const std::optional<mv::SmtpReply> reply = mv::takeSmtpReply(input);
        // The row's code 0 stands for "no reply expected", so presence is compared to code != 0.
        QCOMPARE(reply.has_value(), code != 0);
        if (reply) {
            QCOMPARE(reply->code, code);
            QCOMPARE(reply->lines, lines);
        }
        QCOMPARE(input, rest);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("no code") << QByteArray("hello\r\n");
        QTest::newRow("short code") << QByteArray("25 ok\r\n");
        QTest::newRow("letter in code") << QByteArray("2x0 ok\r\n");
        QTest::newRow("no separator") << QByteArray("250ok\r\n");
        // Continuation lines must repeat the first line's code; 250 followed by 251 throws.
        QTest::newRow("codes differ") << QByteArray("250-a\r\n251 b\r\n");
        // Unlike the short unfinished row in parse_data, 70000 bytes with no line end must throw
        // rather than return nothing.
        QTest::newRow("endless line") << QByteArray(70000, 'a');
    }
    void malformed()
    {
        QFETCH(QByteArray, input);
        QVERIFY_THROWS_EXCEPTION(mv::SmtpError, mv::takeSmtpReply(input));
    }

    void extensions_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<bool>("startTls");
        QTest::addColumn<bool>("pipelining");
        QTest::addColumn<bool>("size");
        QTest::addColumn<qint64>("sizeLimit");
        QTest::addColumn<QStringList>("auth");
        QTest::newRow("greeting only")
            << QList<QByteArray>{"mx.example"} << false << false << false << 0LL << QStringList();
        QTest::newRow("typical") << QList<QByteArray>{"mx.example Hello", "PIPELINING",
                                                      "SIZE 35882577",    "STARTTLS",
                                                      "AUTH PLAIN LOGIN", "8BITMIME"}
                                 << true << true << true << 35882577LL
                                 << QStringList{"PLAIN", "LOGIN"};
        // Keywords match in any case, and mechanisms come back upper case: "auth login" gives
        // LOGIN.
        QTest::newRow("keywords in lower case")
            << QList<QByteArray>{"mx", "starttls", "auth login"} << true << false << false << 0LL
            << QStringList{"LOGIN"};
        // LOGIN from the AUTH= line is already listed, so it is not added twice and STARTTLS stays
        // false.
        QTest::newRow("old AUTH= form next to the new one")
            << QList<QByteArray>{"mx", "AUTH LOGIN PLAIN", "AUTH=LOGIN"} << false << false << false
            << 0LL << QStringList{"LOGIN", "PLAIN"};
        // SIZE with no number sets the flag but leaves the limit at 0.
        QTest::newRow("SIZE without limit")
            << QList<QByteArray>{"mx", "SIZE"} << false << false << true << 0LL << QStringList();
        // Even a greeting that starts with a keyword's letters is not read as a keyword.
        QTest::newRow("greeting line is no keyword")
            << QList<QByteArray>{"STARTTLS.example.org"} << false << false << false << 0LL
            << QStringList();
    }
    void extensions()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(bool, startTls);
        QFETCH(bool, pipelining);
        QFETCH(bool, size);
        QFETCH(qint64, sizeLimit);
        QFETCH(QStringList, auth);
        // The reply is built with code 250 and the row's lines.
        const mv::SmtpExtensions extensions = mv::parseEhloReply({250, lines});
        QCOMPARE(extensions.startTls, startTls);
        QCOMPARE(extensions.pipelining, pipelining);
        QCOMPARE(extensions.size, size);
        QCOMPARE(extensions.sizeLimit, sizeLimit);
        QCOMPARE(extensions.authMechanisms, auth);
    }
};

// No QApplication is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestSmtpReply)
#include "tst_SmtpReply.moc"
