/*
 * Checks passwordMayBeSent over all eight combinations of an encrypted connection, a loopback
 * server and the AllowPlainTextLogon setting.
 */
#include "mail/smtp/LogonPolicy.h"

#include <QTest>

class TestLogonPolicy : public QObject
{
    Q_OBJECT
  private slots:
    void passwordMayBeSent_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<bool>("loopback");
        QTest::addColumn<bool>("allowed"); // Delivery.AllowPlainTextLogon
        QTest::addColumn<bool>("sent");
        // The password is withheld in one case only: an unencrypted connection to a remote server
        // with the setting off; encryption, a loopback server or the setting each allows it.
        QTest::newRow("TLS, remote server") << true << false << false << true;
        QTest::newRow("TLS, remote server, setting on") << true << false << true << true;
        QTest::newRow("TLS, loopback") << true << true << false << true;
        QTest::newRow("TLS, loopback, setting on") << true << true << true << true;
        QTest::newRow("unencrypted, remote server: refused") << false << false << false << false;
        QTest::newRow("unencrypted, remote server, setting on") << false << false << true << true;
        QTest::newRow("unencrypted, loopback") << false << true << false << true;
        QTest::newRow("unencrypted, loopback, setting on") << false << true << true << true;
    }
    void passwordMayBeSent()
    {
        QFETCH(bool, encrypted);
        QFETCH(bool, loopback);
        QFETCH(bool, allowed);
        QFETCH(bool, sent);
        QCOMPARE(mv::passwordMayBeSent(encrypted, loopback, allowed), sent);
    }
};

QTEST_APPLESS_MAIN(TestLogonPolicy)
#include "tst_LogonPolicy.moc"
