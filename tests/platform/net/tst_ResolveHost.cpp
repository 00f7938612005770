/*
 * Checks the host-name helpers: which strings pass the syntax check, how getaddrinfo error codes
 * map to NetErrorKind, and what resolveHost returns or throws. Numeric literals and localhost
 * resolve on the machine itself. The .invalid lookup needs a working resolver and is skipped when
 * the resolver itself fails. Each _data function feeds its rows to the slot of the same name.
 */
#include "platform/net/ResolveHost.h"

#include <QTest>

#include <netdb.h>

using mv::NetErrorKind;

class TestResolveHost : public QObject
{
    Q_OBJECT
  private slots:
    void hostNameSyntax_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("valid");
        QTest::newRow("single label") << "localhost" << true;
        QTest::newRow("dotted name") << "smtp.example.com" << true;
        QTest::newRow("trailing dot") << "smtp.example.com." << true;
        QTest::newRow("underscore") << "mail_relay.example.com" << true;
        QTest::newRow("non-ASCII letters") << QStringLiteral("smtp.b\u00fccher.example") << true;
        QTest::newRow("IPv4 literal") << "192.0.2.7" << true;
        QTest::newRow("IPv6 literal") << "2001:db8::25" << true;
        // A bracketed IPv6 literal passes the check, and numericAddresses shows resolveHost
        // dropping the brackets.
        QTest::newRow("IPv6 in brackets") << "[::1]" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank inside") << "smtp example.com" << false;
        QTest::newRow("empty label") << "smtp..example.com" << false;
        QTest::newRow("leading hyphen") << "-smtp.example.com" << false;
        // A single label of 64 letters is rejected even though the whole name is short.
        QTest::newRow("label of 64") << QString(64, u'a') + ".example" << false;
        // A port suffix is rejected, so the port travels separately, as resolveHost's second
        // argument.
        QTest::newRow("port appended") << "smtp.example.com:25" << false;
        // CR LF inside the name fails, so no text after a line break can reach the resolver.
        QTest::newRow("line break") << "smtp.example.com\r\nQUIT" << false;
    }
    void hostNameSyntax()
    {
        QFETCH(QString, host);
        QFETCH(bool, valid);
        QCOMPARE(mv::isValidHostName(host), valid);
    }

    void resolverErrors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<NetErrorKind>("kind");
        // Codes are getaddrinfo results; EAI_NODATA and EAI_ADDRFAMILY both become NoAddress, and
        // the temporary EAI_AGAIN is not told apart from the permanent EAI_FAIL.
        QTest::newRow("unknown name") << int(EAI_NONAME) << NetErrorKind::HostNotFound;
        QTest::newRow("name without address") << int(EAI_NODATA) << NetErrorKind::NoAddress;
        QTest::newRow("no address of the family") << int(EAI_ADDRFAMILY) << NetErrorKind::NoAddress;
        QTest::newRow("temporary failure") << int(EAI_AGAIN) << NetErrorKind::Io;
        QTest::newRow("permanent failure") << int(EAI_FAIL) << NetErrorKind::Io;
    }
    void resolverErrors()
    {
        QFETCH(int, code);
        QFETCH(NetErrorKind, kind);
        QCOMPARE(mv::resolverErrorKind(code), kind);
    }

    void numericAddresses_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("text");
        QTest::newRow("IPv4") << "127.0.0.1" << int(AF_INET) << "127.0.0.1";
        QTest::newRow("IPv6") << "::1" << int(AF_INET6) << "::1";
        QTest::newRow("IPv6 in brackets") << "[::1]" << int(AF_INET6) << "::1";
    }
    void numericAddresses()
    {
        QFETCH(QString, host);
        QFETCH(int, family);
        QFETCH(QString, text);
        // Each numeric host yields exactly one entry, whose text drops any brackets, so [::1]
        // gives ::1.
        const QList<mv::ResolvedAddress> addresses = mv::resolveHost(host, 25);
        QCOMPARE(addresses.size(), 1);
        QCOMPARE(addresses[0].family(), family);
        QCOMPARE(addresses[0].text(), text);
    }

    void localhostHasLoopback()
    {
        QStringList texts;
        for (const mv::ResolvedAddress& address : mv::resolveHost(QStringLiteral("localhost"), 25))
            texts << address.text();
        // Either loopback form is enough, since the families localhost maps to depend on the
        // machine; on failure the message lists every address found.
        QVERIFY2(texts.contains(QStringLiteral("127.0.0.1")) ||
                     texts.contains(QStringLiteral("::1")),
                 qPrintable(texts.join(u' ')));
    }

    void invalidNameNotLookedUp()
    {
        try {
            // The blank fails isValidHostName, and the expected kind is NoAddress, not the
            // HostNotFound that an EAI_NONAME result gives.
            mv::resolveHost(QStringLiteral("smtp example.com"), 25);
            QFAIL("a name with a blank resolved");
        } catch (const mv::NetError& error) {
            QCOMPARE(error.kind(), NetErrorKind::NoAddress);
        }
    }

    void unknownName()
    {
        // RFC 6761 reserves .invalid: no resolver knows such a name.
        try {
            mv::resolveHost(QStringLiteral("no-such-host.mailvane.invalid"), 25);
            QFAIL("a name under .invalid resolved");
        } catch (const mv::NetError& error) {
            // Io covers EAI_AGAIN and EAI_FAIL, so a machine without a working resolver skips; any
            // other kind but HostNotFound still fails.
            if (error.kind() == NetErrorKind::Io)
                QSKIP(qPrintable(QStringLiteral("the resolver itself fails here: ") +
                                 error.detail()));
            QCOMPARE(error.kind(), NetErrorKind::HostNotFound);
        }
    }
};

// The tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TestResolveHost)
#include "tst_ResolveHost.moc"
