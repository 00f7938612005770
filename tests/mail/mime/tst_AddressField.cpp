/*
 * Table-driven QtTest cases pin how recipient header text is split into tokens, how one token
 * splits into a display name and an address, and how a name and an address are written back as
 * header bytes, singly or as a comma-joined list. Each *_data slot adds rows whose columns the
 * slot of the same name reads back with QFETCH, so a new case is one more newRow line with its
 * values in column order.
 */
#include "mail/mime/AddressField.h"

#include <QTest>

using mv::MailAddress;

class TestAddressField : public QObject
{
    Q_OBJECT
  private slots:
    // Tokens end at commas and line breaks outside quotes. Blanks and line breaks at a token's
    // start are dropped, blanks at its end are kept, and a field made only of separators gives no
    // tokens at all.
    void tokenize_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("only separators") << u" , ,\r\n"_qs << QStringList();
        QTest::newRow("comma and blank")
            << u"a@x.org, b@y.org"_qs << QStringList{"a@x.org", "b@y.org"};
        QTest::newRow("blank before a comma stays in the token")
            << u"a@x.org ,b@y.org"_qs << QStringList{"a@x.org ", "b@y.org"};
        QTest::newRow("line breaks cut, leading line breaks skipped")
            << u"a@x.org\r\n\r\n  b@y.org\nc@z.org"_qs
            << QStringList{"a@x.org", "b@y.org", "c@z.org"};
        QTest::newRow("comma inside double quotes")
            << u"\"Lee, Ann\" <ann@x.org>, bob@y.org"_qs
            << QStringList{"\"Lee, Ann\" <ann@x.org>", "bob@y.org"};
        QTest::newRow("comma inside single quotes")
            << u"'Lee, Ann' <ann@x.org>"_qs << QStringList{"'Lee, Ann' <ann@x.org>"};
        QTest::newRow("escaped quote inside double quotes")
            << u"\"A \\\", B\" <a@x.org>, b@y"_qs << QStringList{"\"A \\\", B\" <a@x.org>", "b@y"};
        // A mid-word apostrophe does not open a quoted span; if it did, the one in the first name
        // would pair with the one in the second and hide the comma between them.
        QTest::newRow("apostrophe in a name does not swallow the next recipient")
            << u"Ann O'Brien <ob@x.org>, D'Arcy <d@y.org>"_qs
            << QStringList{"Ann O'Brien <ob@x.org>", "D'Arcy <d@y.org>"};
        // A quote with no partner counts as an ordinary character, so the comma after it still
        // separates.
        QTest::newRow("unclosed quote is a letter")
            << u"'Ann <a@x.org>, b@y.org"_qs << QStringList{"'Ann <a@x.org>", "b@y.org"};
        // Line breaks only separate outside quotes, so here the CR LF stays inside the one token.
        QTest::newRow("line break inside quotes stays in the token")
            << u"'<a\r\nDATA>'"_qs << QStringList{"'<a\r\nDATA>'"};
    }
    void tokenize()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, tokens);
        QCOMPARE(mv::tokenizeAddressField(field), tokens);
    }

    // The address is the content of the last <...> group outside quotes. Everything before it,
    // trimmed and with one layer of quotes and backslash escapes removed, is the name, which stays
    // empty when nothing precedes the brackets.
    void parse_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare address") << u"ann@x.org"_qs << QString() << u"ann@x.org"_qs;
        QTest::newRow("name and address")
            << u"Ann Lee <ann@x.org>"_qs << u"Ann Lee"_qs << u"ann@x.org"_qs;
        QTest::newRow("no blank before bracket")
            << u"Ann<ann@x.org>"_qs << u"Ann"_qs << u"ann@x.org"_qs;
        QTest::newRow("brackets only") << u"<ann@x.org>"_qs << QString() << u"ann@x.org"_qs;
        QTest::newRow("double-quoted name with escapes")
            << u"\"Lee, \\\"Ann\\\"\" <ann@x.org>"_qs << u"Lee, \"Ann\""_qs << u"ann@x.org"_qs;
        QTest::newRow("single-quoted name")
            << u"'Ann Lee' <ann@x.org>"_qs << u"Ann Lee"_qs << u"ann@x.org"_qs;
        QTest::newRow("non-ASCII name")
            << u"Zoë Ångström <z@x.org>"_qs << u"Zoë Ångström"_qs << u"z@x.org"_qs;
        QTest::newRow("angle brackets inside a quoted name")
            << u"\"Ann <ann@example.net>\" <bob@example.org>"_qs << u"Ann <ann@example.net>"_qs
            << u"bob@example.org"_qs;
        QTest::newRow("single-quoted name with angle brackets")
            << u"'<ann@example.net>' <bob@example.org>"_qs << u"<ann@example.net>"_qs
            << u"bob@example.org"_qs;
        QTest::newRow("two addresses: the final one counts")
            << u"Ann <ann@example.net> <bob@example.org>"_qs << u"Ann <ann@example.net>"_qs
            << u"bob@example.org"_qs;
    }
    void parse()
    {
        QFETCH(QString, token);
        QFETCH(QString, name);
        QFETCH(QString, address);
        const MailAddress parsed = mv::parseMailAddress(token);
        QCOMPARE(parsed.displayName, name);
        QCOMPARE(parsed.address, address);
    }

    // fromLine selects From rules: there an empty name is replaced by the address, so the header
    // always carries a quoted name. In other fields an empty name leaves the bare address.
    void format_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("fromLine");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("printable name is quoted")
            << u"Ann Lee"_qs << u"ann@x.org"_qs << false << QByteArray("\"Ann Lee\" <ann@x.org>");
        QTest::newRow("backslash and quote escaped")
            << u"A \\ \"B\""_qs << u"a@x.org"_qs << false
            << QByteArray("\"A \\\\ \\\"B\\\"\" <a@x.org>");
        // Names with non-ASCII characters are written as UTF-8 base64 encoded words instead of a
        // quoted string.
        QTest::newRow("non-ASCII name as encoded words")
            << u"Zoë"_qs << u"z@x.org"_qs << false << QByteArray("=?utf-8?B?Wm/Dqw==?= <z@x.org>");
        QTest::newRow("no name in To or Cc")
            << QString() << u"b@y.org"_qs << false << QByteArray("b@y.org");
        QTest::newRow("no name in From: the address, quoted")
            << QString() << u"me@x.org"_qs << true << QByteArray("\"me@x.org\" <me@x.org>");
        // CR and LF each become a blank, which is why two blanks stand between the halves and no
        // new header line can begin.
        QTest::newRow("line break in a name cannot start a header")
            << u"Ann\r\nBcc: e@v"_qs << u"a@x.org"_qs << true
            << QByteArray("\"Ann  Bcc: e@v\" <a@x.org>");
    }
    void format()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(bool, fromLine);
        QFETCH(QByteArray, expected);
        QCOMPARE(mv::formatMailAddress({name, address}, fromLine), expected);
    }

    // Entries are joined with a comma and a blank, each written with the non-From rules, so an
    // empty name leaves a bare address; an empty list gives an empty array.
    void list()
    {
        QCOMPARE(mv::formatAddressList({{u"Ann"_qs, u"a@x"_qs}, {QString(), u"b@y"_qs}}),
                 QByteArray("\"Ann\" <a@x>, b@y"));
        QCOMPARE(mv::formatAddressList({}), QByteArray());
    }
};

// The slots run without an application object, which these string functions do not need.
QTEST_APPLESS_MAIN(TestAddressField)
#include "tst_AddressField.moc"
