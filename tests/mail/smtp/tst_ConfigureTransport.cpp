#include "mail/smtp/ConfigureTransport.h"
#include "mail/smtp/MailSettingsComplete.h"

#include <QTest>

using mv::MailSettings;
using mv::SmtpSecurity;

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
        QTest::newRow("no address") << "smtp.example.org" << 25 << false << ""
                                    << "relay" << false;
        QTest::newRow("separate logon") << "smtp.example.org" << 587 << true << ""
                                        << "relay" << true;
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
        QTest::newRow("before the at sign") << false << true << "ann.lee@example.org"
                                            << "ann.lee"
                                            << "account";
        QTest::newRow("before the first at sign") << false << true << "a@b@example.org"
                                                  << "a"
                                                  << "account";
        QTest::newRow("no at sign: no logon") << false << true << "ann"
                                              << ""
                                              << "account";
        QTest::newRow("separate logon") << true << false << "ann@example.org"
                                        << "relay-user"
                                        << "relay";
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
        QTest::newRow("1 TLS, if available") << QList<int>{1} << SmtpSecurity::TlsAtConnect;
        QTest::newRow("2 TLS") << QList<int>{2} << SmtpSecurity::StartTls;
        QTest::newRow("3 SSL") << QList<int>{3} << SmtpSecurity::TlsAtConnect;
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
        for (int type : types) {
            settings.SecureConnectionType = type;
            mv::configureTransport(transport, settings);
        }
        QCOMPARE(transport.security, security);
    }

    void optionsReachTheClient()
    {
        mv::SmtpTransport transport;
        transport.options = {1234, 5678, QStringLiteral("/etc/private-ca.pem"),
                             QStringLiteral("client.test")};
        mv::configureTransport(transport, MailSettings());
        const mv::SmtpClientOptions& options = transport.client.options();
        QCOMPARE(options.connectTimeoutMs, 1234);
        QCOMPARE(options.replyTimeoutMs, 5678);
        QCOMPARE(options.tls.extraCaFile, QStringLiteral("/etc/private-ca.pem"));
        QCOMPARE(options.ehloDomain, QStringLiteral("client.test"));
    }

    void defaults()
    {
        const mv::TransportOptions options;
        QCOMPARE(options.connectTimeoutMs, 30000);
        QCOMPARE(options.replyTimeoutMs, 60000);
        QVERIFY(options.extraCaFile.isEmpty());
        QCOMPARE(mv::SmtpTransport().mailer, QStringLiteral("Vistrel"));
    }
};

QTEST_APPLESS_MAIN(TestConfigureTransport)
#include "tst_ConfigureTransport.moc"
