/*
 * Checks that readServerDescription turns a server profile's XML into a MailServerItem, or into a
 * failure with a message and a detail. Each data-driven slot has a _data method that fills rows of
 * input XML and expected values, and a body that fetches a row, parses it and compares each field.
 * The profile helper wraps the child elements in the declaration and the mailserversettings root.
 * Good reads are compared field by field, including the values used when an element is absent.
 * Failures are compared by their user-facing message and by the detail that quotes the offending
 * text or root name. Separate slots cover the message-size limit, the optional oauth2 block and
 * documents that are not well-formed XML.
 */
#include "mailsettings/profiles/ServerDescription.h"

#include <QTest>
#include <QUrl>

using namespace mv;

namespace {

// Builds a complete document around the given child elements, with CRLF after the declaration and
// the closing tag, so each row only has to state the elements it exercises.
QByteArray profile(const QByteArray& children)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<mailserversettings>" + children +
           "</mailserversettings>\r\n";
}

} // namespace

class TestServerDescription : public QObject
{
    Q_OBJECT

  private slots:
    // One column per MailServerItem field. A row with no matching element expects an empty server,
    // port 25, an empty description, authentication true, type 0, the name rule off and no
    // domains.
    void valuesAreRead_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("authentication");
        QTest::addColumn<int>("secureConnection");
        QTest::addColumn<bool>("usernameWithoutServerName");
        QTest::addColumn<QStringList>("domains");

        // There is no domains element here, so the domain list comes from the server name:
        // smtp.example.org loses its first label and gives example.org.
        QTest::newRow("all six elements")
            << profile("<smtpserver>smtp.example.org</smtpserver><smtpport>465</smtpport>"
                       "<description>Example: an app password</description>"
                       "<authentication>false</authentication>"
                       "<secureconnectiontype>3</secureconnectiontype>"
                       "<usernamewithoutservername>true</usernamewithoutservername>")
            << "smtp.example.org" << 465 << "Example: an app password" << false << 3 << true
            << QStringList{"example.org"};
        // A bare root with no declaration still parses, and every field keeps its fallback.
        QTest::newRow("no element: the fallbacks")
            << QByteArray("<mailserversettings/>") << "" << 25 << "" << true << 0 << false
            << QStringList();
        // The Boolean words are compared without regard to case, so FALSE reads false and True
        // reads true.
        QTest::newRow("Booleans in any letter case")
            << profile("<authentication>FALSE</authentication>"
                       "<usernamewithoutservername>True</usernamewithoutservername>")
            << "" << 25 << "" << false << 0 << true << QStringList();
        // Any nonzero number counts as true, so 0 reads false and 2 reads true.
        QTest::newRow("Booleans as numbers")
            << profile("<authentication>0</authentication>"
                       "<usernamewithoutservername>2</usernamewithoutservername>")
            << "" << 25 << "" << false << 0 << true << QStringList();
        // The number's value decides, not its spelling: 0.0 is zero and reads false, and -1 is
        // nonzero and reads true.
        QTest::newRow("Booleans as negative and decimal numbers")
            << profile("<authentication>0.0</authentication>"
                       "<usernamewithoutservername>-1</usernamewithoutservername>")
            << "" << 25 << "" << false << 0 << true << QStringList();
        // Spaces, tabs and CR/LF around a value are trimmed before conversion. The trimmed server
        // still yields the domain example.org.
        QTest::newRow("blanks and line breaks around values")
            << profile("<smtpserver>\r\n  mail.example.org \r\n</smtpserver>"
                       "<smtpport>\r\n  587\r\n</smtpport>"
                       "<secureconnectiontype> 2 </secureconnectiontype>"
                       "<authentication>\ttrue\r\n</authentication>")
            << "mail.example.org" << 587 << "" << true << 2 << false << QStringList{"example.org"};
        // Only the first element of a given name is read. The second smtpport, which is not a
        // number, raises no error because it is never converted.
        QTest::newRow("the first of a name counts")
            << profile("<smtpserver>first.example.org</smtpserver>"
                       "<smtpserver>second.example.org</smtpserver>"
                       "<smtpport>587</smtpport><smtpport>not a number</smtpport>")
            << "first.example.org" << 587 << "" << true << 0 << false << QStringList{"example.org"};
        // Element names match case-sensitively, so these capitalised names are treated as unknown
        // elements and skipped. SMTPPORT holds a word, and the row still parses with port 25.
        QTest::newRow("names are compared exactly")
            << profile("<SmtpServer>smtp.example.org</SmtpServer><SMTPPORT>word</SMTPPORT>"
                       "<Description>Ignored</Description>")
            << "" << 25 << "" << true << 0 << false << QStringList();
        // Unknown elements such as name and logo are skipped without error, and the known smtpport
        // beside them is still read.
        QTest::newRow("other elements are passed over")
            << profile("<name>Example</name><smtpport>2525</smtpport><logo>x.gif</logo>") << ""
            << 2525 << "" << true << 0 << false << QStringList();
        // The description is the element's full text, with entities resolved and the CDATA section
        // taken literally.
        QTest::newRow("entities and CDATA in the description")
            << profile("<description>Mail &amp; more <![CDATA[<fast>]]></description>") << "" << 25
            << "Mail & more <fast>" << true << 0 << false << QStringList();
        // The bytes are in the declared ISO-8859-1 encoding, and the expected text is the same
        // word decoded, so the declaration's encoding is applied. The literal is split after \xdf
        // so that the following e is not read as another hex digit.
        QTest::newRow("the encoding the declaration names")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><mailserversettings>"
                          "<description>Gr\xfc\xdf"
                          "e</description></mailserversettings>")
            << "" << 25 << "Grüße" << true << 0 << false << QStringList();
        // Entries are split on blanks, commas, semicolons and line breaks. Each entry is
        // lowercased, loses a leading at sign and a trailing dot, and is turned into its ASCII
        // form. Duplicates are dropped, and so is an entry with an empty label. The five entries
        // here give three.
        QTest::newRow("domains listed, normalised")
            << profile("<smtpserver>smtp.example.org</smtpserver>"
                       "<domains> Example.ORG, @mail.example.org;\r\nbücher.example. "
                       "example.org not..a.domain</domains>")
            << "smtp.example.org" << 25 << "" << true << 0 << false
            << QStringList{"example.org", "mail.example.org", "xn--bcher-kva.example"};
        // An empty domains element overrides the server-derived domain, so the list stays empty
        // although smtp.example.org alone would give example.org.
        QTest::newRow("an empty domains element serves no domain")
            << profile("<smtpserver>smtp.example.org</smtpserver><domains/>") << "smtp.example.org"
            << 25 << "" << true << 0 << false << QStringList();
        // Removing the first label of a two-label host would leave a single label, so no domain is
        // derived.
        QTest::newRow("no domain from a two-label host")
            << profile("<smtpserver>example.org</smtpserver>") << "example.org" << 25 << "" << true
            << 0 << false << QStringList();
        // A dotted IPv4 address is not split into labels, so it gives no domain.
        QTest::newRow("no domain from an IP address")
            << profile("<smtpserver>192.0.2.10</smtpserver>") << "192.0.2.10" << 25 << "" << true
            << 0 << false << QStringList();
    }

    // Every row must parse; if one does not, its message and detail are printed together. logoFile
    // and packagePath stay empty for a document read from bytes alone.
    void valuesAreRead()
    {
        QFETCH(QByteArray, xml);
        const Result<MailServerItem> item = readServerDescription(xml);
        // qPrintable converts the joined QString to a temporary char pointer that lasts only for
        // this statement.
        QVERIFY2(item.ok(), qPrintable(item.error() + u' ' + item.failure().detail));
        QTEST(item->smtpServer, "server");
        QTEST(item->smtpPort, "port");
        QTEST(item->description, "description");
        QTEST(item->authentication, "authentication");
        QTEST(item->secureConnection, "secureConnection");
        QTEST(item->usernameWithoutServerName, "usernameWithoutServerName");
        QTEST(item->domains, "domains");
        QVERIFY(item->logoFile.isEmpty());
        QVERIFY(item->packagePath.isEmpty());
    }

    // Each row breaks one rule. The detail quotes the raw element text in double quotes, or names
    // the root element when the root is wrong.
    void unusableDescriptionsFail_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");

        // The message templates are shared by several rows. The Boolean one takes the element name
        // through %1.
        const QString port = QStringLiteral("The server profile's \"smtpport\" is not a port "
                                            "number (1 to 65535).");
        const QString type = QStringLiteral("The server profile's \"secureconnectiontype\" is "
                                            "not a secure-connection type (0 to 3).");
        const QString boolean = QStringLiteral("The server profile's \"%1\" is not true or false.");
        QTest::newRow("a word as port")
            << profile("<smtpport>twenty-five</smtpport>") << port << "\"twenty-five\"";
        // A self-closed element reads as empty text, and empty text is no port.
        QTest::newRow("an empty port") << profile("<smtpport/>") << port << "\"\"";
        // A port must be a plain integer, so 465.0 is refused even though its value is whole.
        QTest::newRow("a decimal port")
            << profile("<smtpport>465.0</smtpport>") << port << "\"465.0\"";
        // The range is 1 to 65535, so both 0 and 65536 fall just outside it.
        QTest::newRow("port 0") << profile("<smtpport>0</smtpport>") << port << "\"0\"";
        QTest::newRow("port beyond 65535")
            << profile("<smtpport>65536</smtpport>") << port << "\"65536\"";
        // Only the element's own text counts. A child element leaves that text empty, so the 25
        // inside value is never seen and the detail quotes an empty string.
        QTest::newRow("a port held in a child element")
            << profile("<smtpport><value>25</value></smtpport>") << port << "\"\"";
        QTest::newRow("type 4") << profile("<secureconnectiontype>4</secureconnectiontype>") << type
                                << "\"4\"";
        QTest::newRow("type -1") << profile("<secureconnectiontype>-1</secureconnectiontype>")
                                 << type << "\"-1\"";
        QTest::newRow("a word as type")
            << profile("<secureconnectiontype>SSL</secureconnectiontype>") << type << "\"SSL\"";
        QTest::newRow("a word as Boolean")
            << profile("<authentication>yes</authentication>")
            << boolean.arg(QStringLiteral("authentication")) << "\"yes\"";
        // nan parses as a floating-point number but is not finite, so it is refused rather than
        // counted as nonzero.
        QTest::newRow("not a finite number as Boolean")
            << profile("<usernamewithoutservername>nan</usernamewithoutservername>")
            << boolean.arg(QStringLiteral("usernamewithoutservername")) << "\"nan\"";
        // The size must be a bare positive count of bytes. A unit suffix, or 0, is refused.
        const QString size = QStringLiteral("The server profile's \"maxmessagesize\" is not a "
                                            "message size in bytes (1 or more).");
        QTest::newRow("a size in megabytes")
            << profile("<maxmessagesize>25 MB</maxmessagesize>") << size << "\"25 MB\"";
        QTest::newRow("a size of nothing")
            << profile("<maxmessagesize>0</maxmessagesize>") << size << "\"0\"";
        // A wrong root gives its own message, separate from malformed XML, and the detail names
        // that root.
        QTest::newRow("another root")
            << QByteArray("<templateinfo><type>htmlmail</type></templateinfo>")
            << "The document is not a server profile."
            << "root element \"templateinfo\"";
        // The root name is compared case-sensitively too, so MailServerSettings is treated as
        // another kind of document.
        QTest::newRow("the root in another letter case")
            << QByteArray("<MailServerSettings/>") << "The document is not a server profile."
            << "root element \"MailServerSettings\"";
    }

    // The detail is compared exactly: the quoted value, or the root phrase.
    void unusableDescriptionsFail()
    {
        QFETCH(QByteArray, xml);
        const Result<MailServerItem> item = readServerDescription(xml);
        QVERIFY(!item.ok());
        QTEST(item.error(), "message");
        QTEST(item.failure().detail, "detail");
    }

    // The provider's published limit, in bytes as sent; none when the profile does not say.
    void maxMessageSizeIsRead()
    {
        // The newline and indentation around the number are trimmed before it is read as a byte
        // count.
        const Result<MailServerItem> with =
            readServerDescription(profile("<maxmessagesize>\n  35882577\n</maxmessagesize>"));
        QVERIFY2(with.ok(), qPrintable(with.error()));
        QCOMPARE(with->maxMessageSize, qint64(35882577));
        const Result<MailServerItem> without = readServerDescription(profile(""));
        QVERIFY(without.ok());
        // 0 means the profile gives no limit.
        QCOMPARE(without->maxMessageSize, qint64(0));
    }

    // Endpoints are trimmed before they become URLs, and scopes are split on whitespace including
    // CR/LF. passwordsaccepted parses in any case, and the unknown other element is skipped. There
    // is no clientsecret element, so the secret stays empty.
    void oauth2IsRead()
    {
        const Result<MailServerItem> item = readServerDescription(profile(
            "<smtpserver>smtp.example.org</smtpserver><oauth2>"
            "<name>Example</name><signinwith>Example Mail</signinwith>"
            "<authorizationendpoint> https://login.example.org/authorize?tenant=a "
            "</authorizationendpoint><tokenendpoint>https://login.example.org/token"
            "</tokenendpoint><scopes> https://mail.example.org/smtp\r\n offline_access </scopes>"
            "<clientid>1234-abcd</clientid><passwordsaccepted>FALSE</passwordsaccepted>"
            "<other>passed over</other></oauth2>"));
        QVERIFY2(item.ok(), qPrintable(item.error()));
        QVERIFY(item->oauth2.has_value());
        const OAuth2Provider& oauth2 = *item->oauth2;
        QCOMPARE(oauth2.name, QStringLiteral("Example"));
        QCOMPARE(oauth2.signInWith, QStringLiteral("Example Mail"));
        QCOMPARE(oauth2.authorizationEndpoint,
                 QUrl(QStringLiteral("https://login.example.org/authorize?tenant=a")));
        QCOMPARE(oauth2.tokenEndpoint, QUrl(QStringLiteral("https://login.example.org/token")));
        QCOMPARE(oauth2.scopes, (QStringList{QStringLiteral("https://mail.example.org/smtp"),
                                             QStringLiteral("offline_access")}));
        QCOMPARE(oauth2.clientId, QStringLiteral("1234-abcd"));
        QVERIFY(oauth2.clientSecret.isEmpty());
        QCOMPARE(oauth2.passwordsAccepted, false);
        // refreshTokenName places the provider name between OAuth2. and .RefreshToken.
        QCOMPARE(oauth2.refreshTokenName(), QStringLiteral("OAuth2.Example.RefreshToken"));
    }

    // Without an oauth2 element the optional stays empty. A block with only a name and two
    // endpoints is accepted: signinwith falls back to the name, clientId and scopes stay empty,
    // and passwordsaccepted defaults to true.
    void oauth2Fallbacks()
    {
        const Result<MailServerItem> without = readServerDescription(profile(""));
        QVERIFY(without.ok());
        QVERIFY(!without->oauth2.has_value());
        const Result<MailServerItem> minimal = readServerDescription(
            profile("<oauth2><name>Mini</name><authorizationendpoint>https://a.example/auth"
                    "</authorizationendpoint><tokenendpoint>https://a.example/token"
                    "</tokenendpoint></oauth2>"));
        QVERIFY2(minimal.ok(), qPrintable(minimal.error()));
        QCOMPARE(minimal->oauth2->signInWith, QStringLiteral("Mini"));
        QVERIFY(minimal->oauth2->clientId.isEmpty());
        QVERIFY(minimal->oauth2->scopes.isEmpty());
        QCOMPARE(minimal->oauth2->passwordsAccepted, true);
    }

    // Each row breaks one rule of the oauth2 block, and only the message is compared. endpoints
    // holds two valid https URLs for the rows that test something else.
    void unusableOAuth2Fails_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        const QByteArray endpoints = "<authorizationendpoint>https://a.example/auth"
                                     "</authorizationendpoint><tokenendpoint>https://a.example/"
                                     "token</tokenendpoint>";
        const QString https =
            QStringLiteral("The server profile's \"oauth2/%1\" is not an https URL.");
        QTest::newRow("no name") << profile("<oauth2>" + endpoints + "</oauth2>")
                                 << "The server profile's \"oauth2/name\" is not a name of "
                                    "letters and digits.";
        // refreshTokenName puts the name inside a dotted name, and a dot is neither a letter nor a
        // digit, so A.B is refused.
        QTest::newRow("a name that leaves the settings path")
            << profile("<oauth2><name>A.B</name>" + endpoints + "</oauth2>")
            << "The server profile's \"oauth2/name\" is not a name of letters and digits.";
        // A missing endpoint gets the same https message as a wrong one, naming the element.
        QTest::newRow("no token endpoint")
            << profile("<oauth2><name>A</name><authorizationendpoint>https://a.example/auth"
                       "</authorizationendpoint></oauth2>")
            << https.arg(QStringLiteral("tokenendpoint"));
        QTest::newRow("an http endpoint")
            << profile("<oauth2><name>A</name><authorizationendpoint>http://a.example/auth"
                       "</authorizationendpoint><tokenendpoint>https://a.example/token"
                       "</tokenendpoint></oauth2>")
            << https.arg(QStringLiteral("authorizationendpoint"));
        // Plain http only where nothing leaves the computer.
        QTest::newRow("an http endpoint on a name that starts like a loopback address")
            << profile("<oauth2><name>A</name><authorizationendpoint>https://a.example/auth"
                       "</authorizationendpoint><tokenendpoint>http://127.0.0.1.example/token"
                       "</tokenendpoint></oauth2>")
            << https.arg(QStringLiteral("tokenendpoint"));
        // passwordsaccepted follows the same true-or-false rule as the top-level Booleans, and its
        // message carries the oauth2/ prefix.
        QTest::newRow("a word as passwordsaccepted")
            << profile("<oauth2><name>A</name>" + endpoints +
                       "<passwordsaccepted>never</passwordsaccepted></oauth2>")
            << "The server profile's \"oauth2/passwordsaccepted\" is not true or false.";
    }

    void unusableOAuth2Fails()
    {
        QFETCH(QByteArray, xml);
        const Result<MailServerItem> item = readServerDescription(xml);
        QVERIFY(!item.ok());
        QTEST(item.error(), "message");
    }

    // Inputs that no XML parser accepts: nothing at all, an unclosed element, two roots, a
    // document cut short and plain key=value text.
    void malformedDocumentsFail_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an element left open")
            << QByteArray("<mailserversettings><smtpport>25</mailserversettings>");
        QTest::newRow("two roots") << QByteArray("<mailserversettings/><mailserversettings/>");
        // The declaration and its CRLF take exactly 40 bytes, so the cut keeps the declaration and
        // leaves no root element.
        QTest::newRow("cut short") << profile("<smtpserver>smtp.example.org</smtpserver>").left(40);
        QTest::newRow("not XML") << QByteArray("smtpserver=smtp.example.org\r\n");
    }

    // All malformed input shares one message. The detail comes from the parser, so only its
    // presence is checked.
    void malformedDocumentsFail()
    {
        QFETCH(QByteArray, xml);
        const Result<MailServerItem> item = readServerDescription(xml);
        QVERIFY(!item.ok());
        QCOMPARE(item.error(), QStringLiteral("The server profile is not well-formed XML."));
        QVERIFY(!item.failure().detail.isEmpty());
    }
};

// No widgets are used, so the test runs with a core application.
QTEST_GUILESS_MAIN(TestServerDescription)
#include "tst_ServerDescription.moc"
