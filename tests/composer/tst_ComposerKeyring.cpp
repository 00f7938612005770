#include "composer/ComposerWindow.h"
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

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using testsupport::keyringEntry;
using testsupport::PythonPeer;
using testsupport::TempXdgHome;
using testsupport::TestCertificates;
using testsupport::withKeyring;

using namespace mv;

// The composer's Send with a password an older version left in the store's cipher-text form:
// with the desktop's keyring (run inside with-gnome-keyring.sh, MAILVANE_SECRET_SERVICE=keyring)
// the password moves there once the server accepted it; without one (no session bus) it stays.

namespace {

const QString kServer = testsupport::aiosmtpdServerScript();

// The password's cipher text as the database holds it; empty when there is none.
QString storedPassword()
{
    return testsupport::storedGeneralString(QStringLiteral("Password"));
}

} // namespace

class TestComposerKeyring : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // Without a keyring, removing the bus address leaves no session bus to reach.
        if (!withKeyring())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no session bus at all
        QVERIFY(m_folder.isValid());
        QString error;
        // The certificates live in m_folder for the whole run and are shared by every row.
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
    }

    void init()
    {
        // Each row gets a new temporary home, so the settings written by an earlier row are gone.
        m_home.emplace();
        QVERIFY(m_home->isValid());
    }

    void cleanup()
    {
        // The keyring lives outside the temporary home, so its password is blanked here through
        // the store; otherwise the next row's empty-entry check would see this row's password.
        if (withKeyring()) {
            const auto store = createPluginSettingsManager();
            openPluginStore(*store);
            writePassword(*store, QLatin1String(param::kPassword), QString());
        }
        m_home.reset();
    }

    void sendMovesTheStoredPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("accepted");
        // Only this row's password matches the --password given to the server.
        QTest::newRow("accepted by the server") << "secret" << true;
        QTest::newRow("refused by the server") << "not the secret" << false;
    }
    void sendMovesTheStoredPassword()
    {
        QFETCH(QString, stored);
        QFETCH(bool, accepted);
        QTemporaryDir inbox;
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(kServer,
                              {"--mode", "starttls", "--folder", inbox.path(), "--cert",
                               m_certificates.serverCert, "--key", m_certificates.serverKey,
                               "--user", "ann@example.org", "--password", "secret"},
                              &error),
                 qPrintable(error));
        {
            // The account as an older version left it, before the composer opens.
            const auto store = createPluginSettingsManager();
            openPluginStore(*store);
            MailSettings account;
            account.UserName = QStringLiteral("ann@example.org");
            account.Password = stored;
            account.SMTPServer = QStringLiteral("127.0.0.1");
            account.SMTPPort = server.port();
            // The extra CA file makes the composer accept the peer's test certificate.
            account.SecureConnectionType = 2;
            writeMailSettings(*store, account);
            store->writeParameter(QLatin1String(param::kExtraCAFile), m_certificates.caFile);
            store->writeParameter(QLatin1String(param::kReplyTimeout), qint32(20));
        }
        // This comparison needs encryptString to give the same cipher text each time for the same
        // password and pass phrase.
        const QString cipher = encryptString(stored, passPhrase());
        QCOMPARE(storedPassword(), cipher);

        ComposerWindow composer;
        composer.show();
        composer.findChild<QComboBox*>(QStringLiteral("cbTo"))
            ->setEditText(QStringLiteral("bob@example.net"));
        composer.findChild<QComboBox*>(QStringLiteral("cbSubject"))
            ->setEditText(QStringLiteral("Sils"));
        testsupport::ModalAnswerer boxes(testsupport::ModalAnswerer::ConfirmBoxes);
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
        // A refused login shows at least one box, and an accepted one shows none.
        QCOMPARE(boxes.boxTexts.isEmpty(), accepted);
        QCOMPARE(QFile::exists(QDir(inbox.path()).filePath(QStringLiteral("message-1.eml"))),
                 accepted);

        // The password moves only when the server accepted it and a keyring exists.
        const bool moved = accepted && withKeyring();
        QCOMPARE(keyringEntry(QLatin1String(param::kPassword)), moved ? stored : QString());
        QCOMPARE(storedPassword(), moved ? QString() : cipher);
        // Rows without a move end here, because the second send only checks the keyring path.
        if (!moved)
            return;
        // The next Send logs on with the password from the keyring.
        composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
        // The box list is still empty, so the logon with the keyring's password worked.
        QCOMPARE(boxes.boxTexts, QStringList());
        QVERIFY(QFile::exists(QDir(inbox.path()).filePath(QStringLiteral("message-2.eml"))));
    }

  private:
    QTemporaryDir m_folder;
    TestCertificates m_certificates;
    std::optional<TempXdgHome> m_home;
};

QTEST_MAIN(TestComposerKeyring)
#include "tst_ComposerKeyring.moc"
