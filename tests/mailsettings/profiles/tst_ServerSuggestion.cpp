/*
 * Checks two functions. suggestedServer returns the index of the profile that serves an e-mail
 * address's domain, or -1. serverHostDomain derives a domain from a server host name. The servers
 * helper builds one fixed list through readServerDescription, so each profile's domains pass
 * through the reader's own normalisation. The custom entry sits at index 0, and the expected
 * indexes in the data refer to the list's order.
 */
#include "mailsettings/profiles/ServerCatalogue.h"
#include "mailsettings/profiles/ServerDescription.h"
#include "mailsettings/profiles/ServerSuggestion.h"

#include <QTest>

using namespace mv;

namespace {

// Parses the children as a profile and ends the run at once if that fails, because a broken list
// would make every row meaningless. packagePath is set afterwards because the reader leaves it
// empty.
MailServerItem profile(const QByteArray& children, const QString& package)
{
    const Result<MailServerItem> item =
        readServerDescription("<mailserversettings>" + children + "</mailserversettings>");
    if (!item)
        qFatal("%s", qPrintable(item.error()));
    MailServerItem profile = *item;
    profile.packagePath = package;
    return profile;
}

// The custom entry, then profiles as packages would give them.
QList<MailServerItem> servers()
{
    return {
        customServerItem(),
        profile("<smtpserver>smtp.gmail.example</smtpserver>"
                "<domains>gmail.example googlemail.example</domains>",
                "/plugin/Mail.TPK"),
        // An older package, without a list of domains: its server's domain counts.
        profile("<smtpserver>smtp.example.net</smtpserver>", "/plugin/Older.TPK"),
        profile("<smtpserver>mail.bücher.example</smtpserver><domains>bücher.example</domains>",
                "/plugin/Books.TPK"),
        profile("<smtpserver>smtp.quiet.example</smtpserver><domains/>", "/plugin/Quiet.TPK"),
        // A second profile for a domain already served: the first in the list is suggested.
        profile("<smtpserver>relay.example.com</smtpserver><domains>gmail.example</domains>",
                "/plugin/Relay.TPK"),
    };
}

} // namespace

class TestServerSuggestion : public QObject
{
    Q_OBJECT

  private slots:
    void profileFollowsTheAddressDomain_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("suggested");

        QTest::newRow("a listed domain") << "ann@gmail.example" << 1;
        QTest::newRow("the second listed domain") << "ann@googlemail.example" << 1;
        // The address is trimmed, and the domain is compared without regard to letter case.
        QTest::newRow("letter case and blanks") << "  Ann.Lee@GMail.Example  " << 1;
        // A trailing dot on the address's domain is dropped before comparison.
        QTest::newRow("a trailing dot") << "ann@gmail.example." << 1;
        // The domain starts after the last at sign, so the at sign inside the quoted local part is
        // passed over.
        QTest::newRow("the last at sign counts") << "\"a@b\"@gmail.example" << 1;
        // The older profile's derived domain is example.net. The server's own host name is not a
        // domain that profile serves.
        QTest::newRow("older package: its server's domain") << "bob@example.net" << 2;
        QTest::newRow("older package: not its server's name") << "bob@smtp.example.net" << -1;
        // Both sides are compared in ASCII form, so the Unicode and xn-- spellings reach the same
        // profile at index 3.
        QTest::newRow("an internationalised domain") << "jo@Bücher.example" << 3;
        QTest::newRow("the same domain in ASCII form") << "jo@xn--bcher-kva.example" << 3;
        QTest::newRow("a profile that serves no domain") << "x@quiet.example" << -1;
        QTest::newRow("another domain") << "ann@example.org" << -1;
        // Matching is exact: neither a subdomain nor a parent of a listed domain counts.
        QTest::newRow("a subdomain of a listed one") << "ann@mail.gmail.example" << -1;
        QTest::newRow("a parent of a listed one") << "ann@example" << -1;
        // A domain still being typed matches nothing until it equals a listed one.
        QTest::newRow("still being typed") << "ann@gmail" << -1;
        QTest::newRow("nothing after the at sign") << "ann@" << -1;
        QTest::newRow("no at sign") << "gmail.example" << -1;
        QTest::newRow("empty") << "" << -1;
        // A blank inside the domain or a bracketed address literal is not a domain name, so
        // neither matches anything.
        QTest::newRow("a blank inside the domain") << "ann@gmail .example" << -1;
        QTest::newRow("an address literal") << "ann@[192.0.2.1]" << -1;
    }

    void profileFollowsTheAddressDomain()
    {
        QFETCH(QString, address);
        // Relay.TPK also lists gmail.example, but index 1 comes first, so gmail addresses expect
        // 1.
        QTEST(suggestedServer(servers(), address), "suggested");
    }

    void customServerIsNeverSuggested()
    {
        // Even a custom entry that claimed a domain is not pointed out.
        QList<MailServerItem> list{customServerItem()};
        // The custom entry is given a domain by hand, so the row exercises index 0 itself and not
        // an empty list.
        list[0].domains = QStringList{"example.org"};
        QCOMPARE(suggestedServer(list, QStringLiteral("ann@example.org")), -1);
    }

    // The first label is dropped only when at least two labels remain. Case is lowered and a
    // trailing dot removed, and an IPv4 address or a name of fewer than three labels gives an
    // empty string.
    void serverHostDomain_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("domain");
        QTest::newRow("three labels") << "smtp.gmail.com"
                                      << "gmail.com";
        QTest::newRow("four labels") << "smtp.mail.yahoo.com"
                                     << "mail.yahoo.com";
        QTest::newRow("upper case, trailing dot") << "MAIL.GMX.NET."
                                                  << "gmx.net";
        QTest::newRow("two labels") << "gmx.net"
                                    << "";
        QTest::newRow("one label") << "localhost"
                                   << "";
        QTest::newRow("IPv4 address") << "192.0.2.10"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void serverHostDomain()
    {
        QFETCH(QString, server);
        // The mv:: prefix picks the library function over this test slot of the same name.
        QTEST(mv::serverHostDomain(server), "domain");
    }
};

// Only data is compared, so a core application suffices.
QTEST_GUILESS_MAIN(TestServerSuggestion)
#include "tst_ServerSuggestion.moc"
