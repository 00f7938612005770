#include "mailsettings/profiles/ServerDescription.h"

#include <QTest>

using namespace mv;

namespace {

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

        QTest::newRow("all six elements")
            << profile("<smtpserver>smtp.example.org</smtpserver><smtpport>465</smtpport>"
                       "<description>Example: an app password</description>"
                       "<authentication>false</authentication>"
                       "<secureconnectiontype>3</secureconnectiontype>"
                       "<usernamewithoutservername>true</usernamewithoutservername>")
            << "smtp.example.org" << 465 << "Example: an app password" << false << 3 << true
            << QStringList{"example.org"};
        QTest::newRow("no element: the fallbacks")
            << QByteArray("<mailserversettings/>") << "" << 25 << "" << true << 0 << false
            << QStringList();
        QTest::newRow("Booleans in any letter case")
            << profile("<authentication>FALSE</authentication>"
                       "<usernamewithoutservername>True</usernamewithoutservername>")
            << "" << 25 << "" << false << 0 << true << QStringList();
        QTest::newRow("Booleans as numbers")
            << profile("<authentication>0</authentication>"
                       "<usernamewithoutservername>2</usernamewithoutservername>")
            << "" << 25 << "" << false << 0 << true << QStringList();
        QTest::newRow("Booleans as negative and decimal numbers")
            << profile("<authentication>0.0</authentication>"
                       "<usernamewithoutservername>-1</usernamewithoutservername>")
            << "" << 25 << "" << false << 0 << true << QStringList();
        QTest::newRow("blanks and line breaks around values")
            << profile("<smtpserver>\r\n  mail.example.org \r\n</smtpserver>"
                       "<smtpport>\r\n  587\r\n</smtpport>"
                       "<secureconnectiontype> 2 </secureconnectiontype>"
                       "<authentication>\ttrue\r\n</authentication>")
            << "mail.example.org" << 587 << "" << true << 2 << false << QStringList{"example.org"};
        QTest::newRow("the first of a name counts")
            << profile("<smtpserver>first.example.org</smtpserver>"
                       "<smtpserver>second.example.org</smtpserver>"
                       "<smtpport>587</smtpport><smtpport>not a number</smtpport>")
            << "first.example.org" << 587 << "" << true << 0 << false << QStringList{"example.org"};
        QTest::newRow("names are compared exactly")
            << profile("<SmtpServer>smtp.example.org</SmtpServer><SMTPPORT>word</SMTPPORT>"
                       "<Description>Ignored</Description>")
            << "" << 25 << "" << true << 0 << false << QStringList();
        QTest::newRow("other elements are passed over")
            << profile("<name>Example</name><smtpport>2525</smtpport><logo>x.gif</logo>") << ""
            << 2525 << "" << true << 0 << false << QStringList();
        QTest::newRow("entities and CDATA in the description")
            << profile("<description>Mail &amp; more <![CDATA[<fast>]]></description>") << "" << 25
            << "Mail & more <fast>" << true << 0 << false << QStringList();
        QTest::newRow("the encoding the declaration names")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><mailserversettings>"
                          "<description>Gr\xfc\xdf"
                          "e</description></mailserversettings>")
            << "" << 25 << "Grüße" << true << 0 << false << QStringList();
        QTest::newRow("domains listed, normalised")
            << profile("<smtpserver>smtp.example.org</smtpserver>"
                       "<domains> Example.ORG, @mail.example.org;\r\nbücher.example. "
                       "example.org not..a.domain</domains>")
            << "smtp.example.org" << 25 << "" << true << 0 << false
            << QStringList{"example.org", "mail.example.org", "xn--bcher-kva.example"};
        QTest::newRow("an empty domains element serves no domain")
            << profile("<smtpserver>smtp.example.org</smtpserver><domains/>") << "smtp.example.org"
            << 25 << "" << true << 0 << false << QStringList();
        QTest::newRow("no domain from a two-label host")
            << profile("<smtpserver>example.org</smtpserver>") << "example.org" << 25 << "" << true
            << 0 << false << QStringList();
        QTest::newRow("no domain from an IP address")
            << profile("<smtpserver>192.0.2.10</smtpserver>") << "192.0.2.10" << 25 << "" << true
            << 0 << false << QStringList();
    }

    void valuesAreRead()
    {
        QFETCH(QByteArray, xml);
        const Result<MailServerItem> item = readServerDescription(xml);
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

    void unusableDescriptionsFail_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");

        const QString port = QStringLiteral("The server profile's \"smtpport\" is not a port "
                                            "number (1 to 65535).");
        const QString type = QStringLiteral("The server profile's \"secureconnectiontype\" is "
                                            "not a secure-connection type (0 to 3).");
        const QString boolean = QStringLiteral("The server profile's \"%1\" is not true or false.");
        QTest::newRow("a word as port")
            << profile("<smtpport>twenty-five</smtpport>") << port << "\"twenty-five\"";
        QTest::newRow("an empty port") << profile("<smtpport/>") << port << "\"\"";
        QTest::newRow("a decimal port")
            << profile("<smtpport>465.0</smtpport>") << port << "\"465.0\"";
        QTest::newRow("port 0") << profile("<smtpport>0</smtpport>") << port << "\"0\"";
        QTest::newRow("port beyond 65535")
            << profile("<smtpport>65536</smtpport>") << port << "\"65536\"";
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
        QTest::newRow("not a finite number as Boolean")
            << profile("<usernamewithoutservername>nan</usernamewithoutservername>")
            << boolean.arg(QStringLiteral("usernamewithoutservername")) << "\"nan\"";
        QTest::newRow("another root")
            << QByteArray("<templateinfo><type>htmlmail</type></templateinfo>")
            << "The document is not a server profile."
            << "root element \"templateinfo\"";
        QTest::newRow("the root in another letter case")
            << QByteArray("<MailServerSettings/>") << "The document is not a server profile."
            << "root element \"MailServerSettings\"";
    }

    void unusableDescriptionsFail()
    {
        QFETCH(QByteArray, xml);
        const Result<MailServerItem> item = readServerDescription(xml);
        QVERIFY(!item.ok());
        QTEST(item.error(), "message");
        QTEST(item.failure().detail, "detail");
    }

    void malformedDocumentsFail_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an element left open")
            << QByteArray("<mailserversettings><smtpport>25</mailserversettings>");
        QTest::newRow("two roots") << QByteArray("<mailserversettings/><mailserversettings/>");
        QTest::newRow("cut short") << profile("<smtpserver>smtp.example.org</smtpserver>").left(40);
        QTest::newRow("not XML") << QByteArray("smtpserver=smtp.example.org\r\n");
    }

    void malformedDocumentsFail()
    {
        QFETCH(QByteArray, xml);
        const Result<MailServerItem> item = readServerDescription(xml);
        QVERIFY(!item.ok());
        QCOMPARE(item.error(), QStringLiteral("The server profile is not well-formed XML."));
        QVERIFY(!item.failure().detail.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServerDescription)
#include "tst_ServerDescription.moc"
