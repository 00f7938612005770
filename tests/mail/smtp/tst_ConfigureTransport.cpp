/*
 * Checks how stored MailSettings become an SMTP transport. It covers when the settings count as
 * complete, which logon name and password are chosen, and how the secure-connection number picks a
 * mode. It also checks that the delivery settings given by the caller set the client's timeouts,
 * CA file and plain-text logon. Each case builds its settings by hand and calls configureTransport
 * or mailSettingsComplete directly, with no server and no event loop.
 */
#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/MailSettingsComplete.h"
#include "platform/WipeSecret.h"

#include <QTest>

#include <limits>

using mv::MailSettings;
using mv::SmtpSecurity;

// Lets DeliverySettings serve as a QTest data column and be fetched back with QFETCH.
Q_DECLARE_METATYPE(mv::DeliverySettings)

class TestConfigureTransport : public QObject
{
    Q_OBJECT
  private slots:
    void complete_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("useSpec");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("smtpUserName");
        QTest::addColumn<bool>("complete");
        QTest::newRow("account address") << "smtp.example.org" << 25 << false << "ann@example.org"
                                         << "" << true;
        QTest::newRow("no server") << "" << 25 << false << "ann@example.org"
                                   << "" << false;
        QTest::newRow("port 0") << "smtp.example.org" << 0 << false << "ann@example.org"
                                << "" << false;
        // When the separate logon is off, an SMTP user name alone does not stand in for the
        // account address.
        QTest::newRow("no address") << "smtp.example.org" << 25 << false << ""
                                    << "relay" << false;
        QTest::newRow("separate logon") << "smtp.example.org" << 587 << true << ""
                                        << "relay" << true;
        // With the separate logon on, an empty SMTP user name makes the settings incomplete even
        // though the account address is set.
        QTest::newRow("separate logon empty")
            << "smtp.example.org" << 587 << true << "ann@example.org"
            << "" << false;
    }
    void complete()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(bool, useSpec);
        QFETCH(QString, userName);
        QFETCH(QString, smtpUserName);
        QFETCH(bool, complete);
        MailSettings settings;
        settings.SMTPServer = server;
        settings.SMTPPort = port;
        settings.UseSpecSMTP = useSpec;
        settings.UserName = userName;
        settings.SMTPUserName = smtpUserName;
        QCOMPARE(mv::mailSettingsComplete(settings), complete);
    }

    void logon_data()
    {
        QTest::addColumn<bool>("useSpec");
        QTest::addColumn<bool>("withoutServer");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("logonName");
        QTest::addColumn<QString>("password");
        QTest::newRow("the address") << false << false << "ann@example.org"
                                     << "ann@example.org"
                                     << "account";
        // With UseUsernameWithoutServer the logon name is the address up to the at sign, and the
        // password stays the account one.
        QTest::newRow("before the at sign") << false << true << "ann.lee@example.org"
                                            << "ann.lee"
                                            << "account";
        // Only the text before the first at sign counts.
        QTest::newRow("before the first at sign") << false << true << "a@b@example.org"
                                                  << "a"
                                                  << "account";
        QTest::newRow("no at sign: no logon") << false << true << "ann"
                                              << ""
                                              << "account";
        QTest::newRow("separate logon") << true << false << "ann@example.org"
                                        << "relay-user"
                                        << "relay";
        // The separate SMTP logon supplies both name and password and overrides the cut at the at
        // sign.
        QTest::newRow("separate logon wins") << true << true << "ann@example.org"
                                             << "relay-user"
                                             << "relay";
    }
    void logon()
    {
        QFETCH(bool, useSpec);
        QFETCH(bool, withoutServer);
        QFETCH(QString, userName);
        QFETCH(QString, logonName);
        QFETCH(QString, password);
        MailSettings settings;
        settings.UserName = userName;
        settings.Password = QStringLiteral("account");
        settings.SMTPUserName = QStringLiteral("relay-user");
        settings.SMTPPassword = QStringLiteral("relay");
        settings.UseSpecSMTP = useSpec;
        settings.UseUsernameWithoutServer = withoutServer;
        settings.SMTPServer = QStringLiteral("smtp.example.org");
        settings.SMTPPort = 587;
        mv::SmtpTransport transport;
        // The call must return true here, where host and port are both set.
        QVERIFY(mv::configureTransport(transport, settings));
        QCOMPARE(transport.userName, logonName);
        QCOMPARE(transport.password, password);
        QCOMPARE(transport.host, QStringLiteral("smtp.example.org"));
        QCOMPARE(transport.port, 587);
    }

    void security_data()
    {
        QTest::addColumn<QList<int>>("types"); // configured one after the other
        QTest::addColumn<SmtpSecurity>("security");
        QTest::newRow("0 No") << QList<int>{0} << SmtpSecurity::None;
        // Modes 1 and 3 both map to TLS at connect.
        QTest::newRow("1 TLS, if available") << QList<int>{1} << SmtpSecurity::TlsAtConnect;
        QTest::newRow("2 TLS") << QList<int>{2} << SmtpSecurity::StartTls;
        QTest::newRow("3 SSL") << QList<int>{3} << SmtpSecurity::TlsAtConnect;
        // A number outside 0 to 3 gives STARTTLS on a fresh transport. After a valid number it
        // leaves the earlier mode in place, so the transport keeps state between calls.
        QTest::newRow("unknown at first: STARTTLS") << QList<int>{7} << SmtpSecurity::StartTls;
        QTest::newRow("unknown keeps the last mode") << QList<int>{0, -1} << SmtpSecurity::None;
        QTest::newRow("last valid mode counts") << QList<int>{0, 1} << SmtpSecurity::TlsAtConnect;
    }
    void security()
    {
        QFETCH(QList<int>, types);
        QFETCH(SmtpSecurity, security);
        mv::SmtpTransport transport;
        MailSettings settings;
        // The same transport is configured once per number, which is what lets an unknown value
        // fall back on the previous mode.
        for (int type : types) {
            settings.SecureConnectionType = type;
            mv::configureTransport(transport, settings);
        }
        QCOMPARE(transport.security, security);
    }

    // The caller's delivery settings, not the store, set the client's limits.
    void deliverySettingsReachTheClient_data()
    {
        QTest::addColumn<mv::DeliverySettings>("delivery");
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("replyMs");
        // The defaults give 30 s to connect and 60 s per reply.
        QTest::newRow("defaults of an empty store") << mv::DeliverySettings() << 30000 << 60000;
        // Seconds become milliseconds: 5 s gives 5000 ms and 120 s gives 120000 ms.
        QTest::newRow("stored") << mv::DeliverySettings{5, 120, "/etc/private-ca.pem", true} << 5000
                                << 120000;
        // The connect value is clamped to whole seconds that fit in an int: 2147483647 / 1000 *
        // 1000 is 2147483000 ms, so the multiplication by 1000 must not overflow.
        QTest::newRow("beyond what a wait can take")
            << mv::DeliverySettings{std::numeric_limits<int>::max(), 1, {}, false}
            << std::numeric_limits<int>::max() / 1000 * 1000 << 1000;
    }
    void deliverySettingsReachTheClient()
    {
        QFETCH(mv::DeliverySettings, delivery);
        QFETCH(int, connectMs);
        QFETCH(int, replyMs);
        mv::SmtpTransport transport;
        transport.options = mv::transportOptionsFrom(delivery);
        transport.options.ehloDomain = QStringLiteral("client.test");
        // MailSettings are empty, so the limits can only come from the options set on the
        // transport beforehand. Configuring must keep them and the EHLO domain.
        mv::configureTransport(transport, MailSettings());
        const mv::SmtpClientOptions& options = transport.client.options();
        QCOMPARE(options.connectTimeoutMs, connectMs);
        QCOMPARE(options.replyTimeoutMs, replyMs);
        QCOMPARE(options.tls.extraCaFile, delivery.ExtraCAFile);
        QCOMPARE(options.allowPlainTextLogon, delivery.AllowPlainTextLogon);
        QCOMPARE(options.ehloDomain, QStringLiteral("client.test"));
        QCOMPARE(transport.mailer, QStringLiteral("Vistrel"));
    }

    // The transport's password is a buffer of its own: wiping it leaves the settings alone.
    void passwordIsTheTransportsOwn()
    {
        MailSettings settings;
        settings.Password = QStringLiteral("secret");
        mv::SmtpTransport transport;
        mv::configureTransport(transport, settings);
        QCOMPARE(transport.password, settings.Password);
        // Different data pointers prove a deep copy; a shared buffer would let the wipe below
        // blank the stored password too.
        QVERIFY(transport.password.constData() != settings.Password.constData());
        mv::wipeSecret(transport.password);
        QVERIFY(transport.password.isEmpty());
        QCOMPARE(settings.Password, QStringLiteral("secret"));
    }
};

// No application object is needed, since nothing here waits on events.
QTEST_APPLESS_MAIN(TestConfigureTransport)
#include "tst_ConfigureTransport.moc"
