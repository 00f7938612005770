#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/PluginSettings.h"
#include "tests/support/Keyring.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/StoredSettings.h"
#include "tests/support/TempXdgHome.h"
#include "tests/support/TestCertificates.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using testsupport::keyringEntry;
using testsupport::ModalAnswerer;
using testsupport::PythonPeer;
using testsupport::TempXdgHome;
using testsupport::TestCertificates;
using testsupport::withKeyring;

using namespace mv;

// The settings dialog's passwords with the desktop's keyring (run inside with-gnome-keyring.sh,
// MAILVANE_SECRET_SERVICE=keyring) and without one (no session bus): where OK stores a password,
// and whether Test connection moves a password kept in the store into the keyring.

namespace {

const QString kProfileFolder = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane");
const QString kServer = testsupport::aiosmtpdServerScript();

// The value General.<name> as the database holds it; empty when there is none.
QString storedGeneral(const char* name)
{
    return testsupport::storedGeneralString(QLatin1String(name));
}

} // namespace

class TestMailSettingsKeyring : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        if (!withKeyring())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no session bus at all
        QVERIFY(m_workingFolder.isValid());
        m_servers = buildServerCatalogue(kProfileFolder, m_workingFolder.path());
        QVERIFY(!m_servers.isEmpty());
        QString error;
        QVERIFY2(m_certificates.create(m_workingFolder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
    }

    void init()
    {
        m_home.emplace();
        m_store = createPluginSettingsManager();
        openPluginStore(*m_store);
    }

    void cleanup()
    {
        if (withKeyring())
            writePassword(*m_store, QLatin1String(param::kPassword), QString());
        m_store.reset();
        m_home.reset();
    }

    // OK stores a typed password in the keyring and nothing of it in the store; without a
    // keyring, as cipher text.
    void okStoresWhereTheSecretStoreSays()
    {
        const QString typed = QStringLiteral("typed at OK");
        MailSettings settings;
        MailSettingsDialog dialog(*m_store, settings, m_servers);
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("eUserName"))
            ->setText(QStringLiteral("bob@example.net"));
        dialog.findChild<QLineEdit*>(QStringLiteral("ePassword"))->setText(typed);
        dialog.findChild<QPushButton*>(QStringLiteral("bOK"))->click();
        QCOMPARE(settings.Password, typed);
        if (withKeyring()) {
            QCOMPARE(keyringEntry(QLatin1String(param::kPassword)), typed);
            QCOMPARE(storedGeneral("Password"), QString());
        } else {
            QCOMPARE(storedGeneral("Password"), encryptString(typed, passPhrase()));
        }
        MailSettings reread;
        readStoredPasswords(*m_store, reread);
        QCOMPARE(reread.Password, typed);
    }

    // A password kept in the store (an older version's) moves into the keyring after Test
    // connection logged on with it; one typed instead, or one the server refuses, leaves it.
    void connectionTestMovesTheStoredPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed"); // empty: the field keeps the stored one
        QTest::addColumn<bool>("moves");
        QTest::newRow("stored password accepted") << "secret"
                                                  << "" << true;
        QTest::newRow("typed password accepted") << "old secret"
                                                 << "secret" << false;
        QTest::newRow("stored password refused") << "not the secret"
                                                 << "" << false;
    }
    void connectionTestMovesTheStoredPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, moves);
        QTemporaryDir inbox;
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(kServer,
                              {"--mode", "starttls", "--folder", inbox.path(), "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey,
                               "--user", "bob@example.net", "--password", "secret"},
                              &error),
                 qPrintable(error));
        MailSettings account;
        account.UserName = QStringLiteral("bob@example.net");
        account.Password = stored;
        account.SMTPServer = QStringLiteral("127.0.0.1");
        account.SMTPPort = server.port();
        account.SecureConnectionType = 2;
        writeMailSettings(*m_store, account); // the stored form, as an older version wrote it
        m_store->writeParameter(QLatin1String(param::kExtraCAFile), m_certificates.caFile);

        // As the composer opens the dialog.
        MailSettings settings;
        readMailSettings(*m_store, settings);
        readStoredPasswords(*m_store, settings);
        QCOMPARE(settings.Password, stored);
        MailSettingsDialog dialog(*m_store, settings, m_servers);
        dialog.show();
        if (!typed.isEmpty())
            dialog.findChild<QLineEdit*>(QStringLiteral("ePassword"))->setText(typed);
        std::optional<bool> succeeded;
        ModalAnswerer watcher([&](QWidget* window) {
            auto* test = qobject_cast<ConnectionTestDialog*>(window);
            if (!test || !test->isFinished())
                return false;
            succeeded = test->result().ok();
            test->findChild<QPushButton*>(QStringLiteral("bCancel"))->click(); // now "Close"
            return true;
        });
        dialog.findChild<QPushButton*>(QStringLiteral("bTestConnection"))->click();
        QVERIFY(succeeded.has_value());
        QCOMPARE(*succeeded, stored == u"secret" || typed == u"secret");

        const bool moved = moves && withKeyring();
        QCOMPARE(keyringEntry(QLatin1String(param::kPassword)), moved ? stored : QString());
        QCOMPARE(storedGeneral("Password"),
                 moved ? QString() : encryptString(stored, passPhrase()));
    }

  private:
    QTemporaryDir m_workingFolder;
    QList<MailServerItem> m_servers;
    TestCertificates m_certificates;
    std::optional<TempXdgHome> m_home;
    std::unique_ptr<SettingsManager> m_store;
};

QTEST_MAIN(TestMailSettingsKeyring)
#include "tst_MailSettingsKeyring.moc"
