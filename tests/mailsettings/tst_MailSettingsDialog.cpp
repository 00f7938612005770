/*
 * Drives MailSettingsDialog the way a user would and checks both its controls and what it writes
 * to the plug-in's settings store. Each test gets a fresh temporary home, a new settings manager
 * holding storedAccount, and m_settings read back from that manager. openDialog builds the dialog
 * on that store, that record and the catalogue built once in initTestCase from the built profile
 * packages. Stored values are read back through Registry, as an outside program would read them,
 * while m_settings shows what the dialog handed back in memory. The connection tests start a
 * Python SMTP peer, and ModalAnswerer callbacks answer the modal windows the dialog opens.
 */
#include "composer/ComposerWindow.h"
#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/ServerTileGrid.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/DeliverySettings.h"
#include "settings/PluginSettings.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TempXdgHome.h"
#include "tests/support/TestCertificates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

using testsupport::ModalAnswerer;
using testsupport::PythonPeer;
using testsupport::TempXdgHome;
using testsupport::TestCertificates;

using namespace mv;

namespace {

// Keys as an outside reader addresses them. General holds the account fields, and Delivery holds
// the advanced values such as timeouts and the extra CA file.
const QString kGeneralKey = QStringLiteral("Software\\mailvane.org\\Mailvane PlugIn\\1.0\\General");
const QString kDeliveryKey =
    QStringLiteral("Software\\mailvane.org\\Mailvane PlugIn\\1.0\\Delivery");
// Our own profile packages as the build puts them beside the plug-in.
const QString kProfileFolder = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane");
// Scripts run by PythonPeer. One is an SMTP server with STARTTLS and a single user; the other
// follows a script of steps such as HANG and writes a log.
const QString kRealServer = testsupport::aiosmtpdServerScript();
const QString kScriptedServer = testsupport::scriptedSmtpServerScript();
// Returned by stored for an absent value, so an absent value can be told apart from a stored empty
// string.
const QString kNone = QStringLiteral("(none)");

// Written into the store before each test. Its server belongs to no profile, so the dialog opens
// on the custom tile. The password holds non-ASCII letters and a space to test the round trip, and
// type 2 shows as the cbUseTLS radio.
MailSettings storedAccount()
{
    MailSettings account;
    account.UserName = QStringLiteral("ann@example.org");
    account.Password = QString::fromUtf16(u"p\u00e4ss w\u00f6rd");
    account.SMTPServer = QStringLiteral("mail.example.org");
    account.SecureConnectionType = 2;
    account.SMTPPort = 587;
    account.SMTPUserName = QStringLiteral("relay");
    account.SMTPPassword = QStringLiteral("relay-pw");
    account.UseSpecSMTP = true;
    account.UseUsernameWithoutServer = true;
    account.FromName = QStringLiteral("Ann Lee");
    return account;
}

// A value of the real settings database as an outside reader sees it: a string as it is, a
// number in decimal, kNone when the value is not there.
QString stored(const QString& key, const QString& name)
{
    // A missing key and a missing value both give kNone. DWORD values are rendered in decimal, and
    // anything else is read as a string.
    Registry registry;
    if (!registry.openKey(key, false) || !registry.valueExists(name))
        return kNone;
    if (registry.readValue(name)->type == RegType::kDWord)
        return QString::number(registry.readInteger(name));
    return registry.readString(name);
}

QString storedGeneral(const char* name)
{
    return stored(kGeneralKey, QLatin1String(name));
}

// A miss logs the missing child's name before the caller uses the null result, so a renamed
// control is easy to find in the log.
template <class T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no child named %s", name);
    return found;
}

} // namespace

class TestMailSettingsDialog : public QObject
{
    Q_OBJECT
  private slots:
    // Built once for all tests, from the packages beside the plug-in, with the temporary folder as
    // working space. Every test reuses the same list.
    void initTestCase()
    {
        QVERIFY(m_workingFolder.isValid());
        m_servers = buildServerCatalogue(kProfileFolder, m_workingFolder.path());
        QCOMPARE(m_servers.size(), 11); // the custom server and our ten profiles
    }

    // A new home per test gives each test an empty store. storedAccount is then written and read
    // back, and m_settings is reset first so no field from the previous test survives.
    void init()
    {
        m_home.emplace();
        m_store = createPluginSettingsManager();
        openPluginStore(*m_store);
        writeMailSettings(*m_store, storedAccount());
        m_settings = {};
        readMailSettings(*m_store, m_settings);
    }

    void cleanup()
    {
        // The dialog refers to the store and the store lives in the home, so they are released in
        // that order.
        m_dialog.reset();
        m_store.reset();
        m_home.reset();
    }

    void storedSettingsShownWithOkDisabled()
    {
        openDialog();
        QCOMPARE(m_dialog->objectName(), QStringLiteral("fsSMTP"));
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Mail settings"));
        QCOMPARE(edit("eUserName")->text(), QStringLiteral("ann@example.org"));
        QCOMPARE(edit("ePassword")->text(), storedAccount().Password);
        QCOMPARE(edit("ePassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(edit("eFromName")->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(edit("eSMTPServer")->text(), QStringLiteral("mail.example.org"));
        QCOMPARE(edit("ePort")->text(), QStringLiteral("587"));
        QVERIFY(radio("cbUseTLS")->isChecked());
        QVERIFY(check("cbUseSpecificLogon")->isChecked());
        QVERIFY(check("rbUsername")->isChecked());
        QCOMPARE(edit("eSUsername")->text(), QStringLiteral("relay"));
        QCOMPARE(edit("eSPassword")->text(), QStringLiteral("relay-pw"));
        QCOMPARE(edit("eSPassword")->echoMode(), QLineEdit::Password);
        // The stored server is no profile's: "Use specific settings" is ticked and the
        // server's controls are open to editing.
        QVERIFY(check("cbUseSpecific")->isChecked());
        // These are the server and logon controls, all open because the custom server is chosen.
        for (const char* name : {"eSMTPServer", "ePort", "cbUseTLS", "cbUseSpecificLogon",
                                 "eSUsername", "eSPassword", "LUse"})
            QVERIFY2(child<QWidget>(m_dialog.get(), name)->isEnabled(), name);
        // OK stays disabled until a control differs from the stored record.
        QVERIFY(!button("bOK")->isEnabled());
        QCOMPARE(child<QLabel>(m_dialog.get(), "Label3")->text(),
                 QStringLiteral(" Choose server:"));

        // Every tile has its picture; the custom server's is chosen, none is pointed out at
        // opening, although the stored address has no profile either way.
        ServerTileGrid* tiles = grid();
        QCOMPARE(tiles->tileCount(), 11);
        for (int tile = 0; tile < tiles->tileCount(); ++tile)
            QVERIFY(!tiles->picture(tile).isNull());
        QCOMPARE(tiles->chosenTile(), 0);
        QCOMPARE(tiles->suggestedTile(), -1);
    }

    void unknownSecureTypeShownAsNo()
    {
        // Writes a type that no radio stands for straight into the store, then rereads the record
        // before the dialog is opened.
        m_store->writeParameter(QLatin1String(param::kSecureConnectionType), qint32(7));
        readMailSettings(*m_store, m_settings);
        openDialog();
        QVERIFY(radio("cbNoSecure")->isChecked());
        // The control differs from the record, so OK can store a type delivery knows.
        QVERIFY(button("bOK")->isEnabled());
    }

    void portThatIsNoPortIsIgnored_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("a word") << "twenty-five";
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("beyond 65535") << "70000";
    }

    // A port outside 1 to 65535 is not counted as a change, so OK stays off. Once another field
    // changes, OK stores the old 587 rather than the typed text, and the other change still goes
    // through.
    void portThatIsNoPortIsIgnored()
    {
        QFETCH(QString, port);
        openDialog();
        edit("ePort")->setText(port);
        QVERIFY(!button("bOK")->isEnabled());
        edit("eFromName")->setText(QStringLiteral("Ann B. Lee"));
        QVERIFY(button("bOK")->isEnabled());
        button("bOK")->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(storedGeneral("SMTPPort"), QStringLiteral("587"));
        QCOMPARE(storedGeneral("FromName"), QStringLiteral("Ann B. Lee"));
        QCOMPARE(m_settings.SMTPPort, 587);
    }

    // Choosing a profile fills the server's fields from it, unchecks "Use specific settings"
    // and disables them; OK stores those values.
    void choosingAProfileTile_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("radioName");
        QTest::newRow("Gmail") << "Gmail"
                               << "smtp.gmail.com" << 465 << "cbUseSSL";
        QTest::newRow("iCloud") << "iCloud"
                                << "smtp.mail.me.com" << 587 << "cbUseTLS";
    }

    void choosingAProfileTile()
    {
        QFETCH(QString, provider);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, radioName);

        openDialog();
        // From the custom server first, so that choosing the profile has something to undo.
        clickTile(0);
        QVERIFY(check("cbUseSpecific")->isChecked());
        // tileOf finds the profile by the start of its description.
        clickTile(tileOf(provider));
        QCOMPARE(grid()->chosenTile(), tileOf(provider));
        QCOMPARE(edit("eSMTPServer")->text(), server);
        QCOMPARE(edit("ePort")->text(), QString::number(port));
        QVERIFY(radio(radioName.toLatin1().constData())->isChecked());
        // The profile's name rule replaces the stored one, which was on.
        QVERIFY(!check("rbUsername")->isChecked());
        QVERIFY(!check("cbUseSpecific")->isChecked());
        QVERIFY(!edit("eSMTPServer")->isEnabled());
        QVERIFY(!edit("ePort")->isEnabled());
        QVERIFY(button("bOK")->isEnabled());

        button("bOK")->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(storedGeneral("SMTPServer"), server);
        QCOMPARE(storedGeneral("SMTPPort"), QString::number(port));
        // Radio to stored type: cbUseSSL gives 3 and cbUseTLS gives 2.
        QCOMPARE(storedGeneral("SecureConnectionType"),
                 QString(radioName == u"cbUseSSL" ? "3" : "2"));
        QCOMPARE(storedGeneral("UseUsernameWithoutServer"), QStringLiteral("0"));
        QCOMPARE(m_settings.SMTPServer, server);
        QCOMPARE(m_settings.SMTPPort, port);
        // After OK the record matches the controls again, so OK turns off.
        QVERIFY(!button("bOK")->isEnabled());
    }

    void choosingTheCustomTileAfterAProfile()
    {
        openDialog();
        clickTile(tileOf(QStringLiteral("Gmail")));
        // Cleared by hand, so the checks below show that the custom tile does not turn the name
        // rule back on.
        check("rbUsername")->setChecked(false);
        clickTile(0);
        QCOMPARE(grid()->chosenTile(), 0);
        // The custom tile resets the server to empty, the port to 25 and the encryption to none.
        QCOMPARE(edit("eSMTPServer")->text(), QString());
        QCOMPARE(edit("ePort")->text(), QStringLiteral("25"));
        QVERIFY(radio("cbNoSecure")->isChecked());
        // The custom server is no account: the name rule stays as the user set it.
        QVERIFY(!check("rbUsername")->isChecked());
        QVERIFY(check("cbUseSpecific")->isChecked());
        for (const char* name : {"lSMTPServer", "eSMTPServer", "lPort", "ePort", "SecureBox",
                                 "LUse", "cbNoSecure", "cbUseSSL", "cbUseSpecificLogon"})
            QVERIFY2(child<QWidget>(m_dialog.get(), name)->isEnabled(), name);
    }

    void tilesFromTheKeyboard()
    {
        openDialog();
        grid()->setFocus();
        QCOMPARE(grid()->chosenTile(), 0); // the stored server is the user's own
        // Down moves to the next tile and End to the last of the 11 (index 10). A tile chosen by
        // key fills the fields as a click does.
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(grid()->chosenTile(), 1);
        QTest::keyClick(grid(), Qt::Key_End);
        QCOMPARE(grid()->chosenTile(), 10);
        QCOMPARE(edit("eSMTPServer")->text(), m_servers[10].smtpServer);
        // The tile's bottom lying inside the viewport shows that the grid scrolled to it.
        QVERIFY(grid()->tileRect(10).bottom() < grid()->viewport()->height()); // scrolled to it
    }

    void logonControlsFollowBothBoxes_data()
    {
        QTest::addColumn<bool>("specificSettings");
        QTest::addColumn<bool>("clickLogon");
        QTest::addColumn<bool>("logonBoxEnabled");
        QTest::addColumn<bool>("logonFieldsEnabled");
        // The stored account has UseSpecSMTP set; a click takes it off.
        QTest::newRow("settings off: logon box cannot be clicked")
            << false << true << false << false;
        QTest::newRow("settings on, logon on") << true << false << true << true;
        QTest::newRow("settings on, logon clicked off") << true << true << true << false;
    }

    void logonControlsFollowBothBoxes()
    {
        QFETCH(bool, specificSettings);
        QFETCH(bool, clickLogon);
        QFETCH(bool, logonBoxEnabled);
        QFETCH(bool, logonFieldsEnabled);
        openDialog();
        // The stored server is the user's own: the dialog opens with the box ticked.
        if (!specificSettings)
            clickBox(check("cbUseSpecific"));
        QCOMPARE(check("cbUseSpecific")->isChecked(), specificSettings);
        if (clickLogon)
            clickBox(check("cbUseSpecificLogon"));
        QCOMPARE(check("cbUseSpecificLogon")->isEnabled(), logonBoxEnabled);
        // A click changes the logon box only when the box is enabled, so it ends unticked exactly
        // when it was clicked while enabled.
        QCOMPARE(check("cbUseSpecificLogon")->isChecked(), !(clickLogon && logonBoxEnabled));
        for (const char* name : {"lSUsername", "eSUsername", "lSPassword", "eSPassword"})
            QCOMPARE(child<QWidget>(m_dialog.get(), name)->isEnabled(), logonFieldsEnabled);
        // OK turns on only when the logon box really left its stored on state. In the first row,
        // unticking cbUseSpecific alone leaves OK disabled.
        QCOMPARE(button("bOK")->isEnabled(), clickLogon && logonBoxEnabled);
    }

    // Ticking the name rule and unticking it again turns OK off, so OK follows the comparison with
    // the record and not whether a control was touched.
    void nameRuleAloneEnablesOk()
    {
        openDialog();
        clickBox(check("rbUsername"));
        QVERIFY(button("bOK")->isEnabled());
        clickBox(check("rbUsername"));
        QVERIFY(!button("bOK")->isEnabled());
    }

    void invalidAddressStoresNothing()
    {
        // The cipher text is read before opening, so it can be compared unchanged after the
        // refused OK.
        const QString cipherBefore = storedGeneral("Password");
        openDialog();
        edit("eUserName")->setText(QStringLiteral("ann lee@example.org"));
        edit("ePassword")->setText(QStringLiteral("new password"));
        edit("eFromName")->setText(QStringLiteral("Someone Else"));
        // Answers the message box that OK raises and records its text.
        ModalAnswerer boxes(ModalAnswerer::ConfirmBoxes);
        button("bOK")->click();
        // The box text is the heading and the address joined by a carriage return.
        QCOMPARE(boxes.boxTexts,
                 QStringList{QStringLiteral("Invalid email address\rann lee@example.org")});
        QVERIFY(m_dialog->isVisible());
        QVERIFY(m_dialog->result() != QDialog::Accepted);
        QCOMPARE(storedGeneral("UserName"), QStringLiteral("ann@example.org"));
        QCOMPARE(storedGeneral("Password"), cipherBefore);
        QCOMPARE(storedGeneral("FromName"), QStringLiteral("Ann Lee"));
        QCOMPARE(m_settings, storedAccount());
        // OK stays enabled because the edited fields still differ from the record.
        QVERIFY(button("bOK")->isEnabled());
    }

    // Escape rejects the dialog and discards both the typed name and the tile choice, in the store
    // and in the record alike.
    void escapeClosesLikeCancel()
    {
        openDialog();
        edit("eFromName")->setText(QStringLiteral("Someone Else"));
        clickTile(tileOf(QStringLiteral("Gmail")));
        QTest::keyClick(edit("eFromName"), Qt::Key_Escape);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(storedGeneral("FromName"), QStringLiteral("Ann Lee"));
        QCOMPARE(storedGeneral("SMTPServer"), QStringLiteral("mail.example.org"));
        QCOMPARE(m_settings, storedAccount());
    }

    // Everything OK stores, read back from the settings database as another program would.
    void okStoresEveryChangedField()
    {
        // A first run: nothing but the four defaults is stored.
        m_store.reset();
        // emplace replaces the previous home, so the new store starts with nothing but its
        // defaults.
        m_home.emplace();
        m_store = createPluginSettingsManager();
        openPluginStore(*m_store);
        m_settings = {};
        readMailSettings(*m_store, m_settings);

        openDialog();
        QVERIFY(!button("bOK")->isEnabled());
        // keyClicks types one character at a time, as a user would, so the per-keystroke handling
        // runs.
        QTest::keyClicks(edit("eUserName"), QStringLiteral("bob@example.net"));
        edit("ePassword")->setText(QString::fromUtf16(u"s\u00e9cret"));
        clickTile(0);
        edit("eSMTPServer")->setText(QStringLiteral("smtp.example.net"));
        edit("ePort")->setText(QStringLiteral("2525"));
        // This radio is stored as type 1.
        clickBox(radio("cbUseTLSavailbale"));
        // In a first run the logon box starts off, so this click turns it on and UseSpecSMTP is
        // stored as 1.
        clickBox(check("cbUseSpecificLogon"));
        edit("eSUsername")->setText(QStringLiteral("bob"));
        edit("eSPassword")->setText(QStringLiteral("relay secret"));
        // The advanced area starts hidden, and the button shows it before its fields are set.
        QTest::mouseClick(button("bAdvanced"), Qt::LeftButton);
        QVERIFY(child<QWidget>(m_dialog.get(), "AdvancedBox")->isVisibleTo(m_dialog.get()));
        child<QSpinBox>(m_dialog.get(), "eConnectTimeout")->setValue(12);
        child<QSpinBox>(m_dialog.get(), "eReplyTimeout")->setValue(90);
        edit("eExtraCAFile")->setText(QStringLiteral("/etc/ssl/private-ca.pem"));
        clickBox(check("cbAllowPlainTextLogon"));

        button("bOK")->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(storedGeneral("UserName"), QStringLiteral("bob@example.net"));
        QCOMPARE(storedGeneral("SMTPServer"), QStringLiteral("smtp.example.net"));
        QCOMPARE(storedGeneral("SMTPPort"), QStringLiteral("2525"));
        QCOMPARE(storedGeneral("SecureConnectionType"), QStringLiteral("1"));
        QCOMPARE(storedGeneral("UseSpecSMTP"), QStringLiteral("1"));
        QCOMPARE(storedGeneral("SMTPUserName"), QStringLiteral("bob"));
        // The custom server's tile left the name rule alone.
        QCOMPARE(storedGeneral("UseUsernameWithoutServer"), QStringLiteral("0"));
        // Unchanged fields are not written.
        QCOMPARE(storedGeneral("FromName"), kNone);
        // The passwords are stored as cipher text only.
        for (const auto& [name, plain] :
             {std::pair{"Password", QString::fromUtf16(u"s\u00e9cret")},
              std::pair{"SMTPPassword", QStringLiteral("relay secret")}}) {
            const QString cipher = storedGeneral(name);
            QVERIFY2(cipher != kNone && !cipher.contains(plain), name);
            // Decrypting with passPhrase must give back the exact text typed.
            QCOMPARE(decryptString(cipher, passPhrase()), plain);
        }
        QCOMPARE(stored(kDeliveryKey, QStringLiteral("ConnectTimeout")), QStringLiteral("12"));
        QCOMPARE(stored(kDeliveryKey, QStringLiteral("ReplyTimeout")), QStringLiteral("90"));
        QCOMPARE(stored(kDeliveryKey, QStringLiteral("ExtraCAFile")),
                 QStringLiteral("/etc/ssl/private-ca.pem"));
        QCOMPARE(stored(kDeliveryKey, QStringLiteral("AllowPlainTextLogon")), QStringLiteral("1"));

        // The record agrees with the store.
        MailSettings reread;
        readMailSettings(*m_store, reread);
        // The record the dialog filled must equal a fresh read of the store, including the
        // decrypted password.
        QCOMPARE(m_settings, reread);
        QCOMPARE(reread.Password, QString::fromUtf16(u"s\u00e9cret"));
        const DeliverySettings delivery = readDeliverySettings(*m_store);
        QCOMPARE(delivery.ConnectTimeout, 12);
        QCOMPARE(delivery.AllowPlainTextLogon, true);
    }

    // A change in the advanced area alone enables OK, and only the changed value is written, so
    // ConnectTimeout stays absent.
    void advancedOnlyChangeIsStored()
    {
        openDialog();
        QVERIFY(!child<QWidget>(m_dialog.get(), "AdvancedBox")->isVisibleTo(m_dialog.get()));
        child<QSpinBox>(m_dialog.get(), "eReplyTimeout")->setValue(30);
        QVERIFY(button("bOK")->isEnabled());
        button("bOK")->click();
        QCOMPARE(stored(kDeliveryKey, QStringLiteral("ReplyTimeout")), QStringLiteral("30"));
        QCOMPARE(stored(kDeliveryKey, QStringLiteral("ConnectTimeout")), kNone);
        // Opened again, the area shows itself, as it holds more than the defaults.
        m_dialog.reset();
        openDialog();
        QVERIFY(child<QWidget>(m_dialog.get(), "AdvancedBox")->isVisibleTo(m_dialog.get()));
        QCOMPARE(child<QSpinBox>(m_dialog.get(), "eReplyTimeout")->value(), 30);
        QVERIFY(!button("bOK")->isEnabled());
    }

    void tileOfTheTypedAddressIsPointedOut()
    {
        openDialog();
        QLineEdit* address = edit("eUserName");
        address->clear();
        // Typed one key at a time, the domain is still incomplete and matches no profile.
        QTest::keyClicks(address, QStringLiteral("bob@gmail"));
        QCOMPARE(grid()->suggestedTile(), -1);
        // Completing the domain points out the matching profile's tile.
        QTest::keyClicks(address, QStringLiteral(".com"));
        QCOMPARE(grid()->suggestedTile(), tileOf(QStringLiteral("Gmail")));
        // Only pointed out: the stored server's tile stays chosen, no field changes.
        QCOMPARE(grid()->chosenTile(), 0);
        QCOMPARE(edit("eSMTPServer")->text(), QStringLiteral("mail.example.org"));
        // setText triggers the same suggestion as typing does.
        address->setText(QStringLiteral("bob@icloud.com"));
        QCOMPARE(grid()->suggestedTile(), tileOf(QStringLiteral("iCloud")));
        address->setText(QStringLiteral("bob@example.com"));
        QCOMPARE(grid()->suggestedTile(), -1);
    }

    // The suggestion follows typing only: a stored address served by a profile is not pointed out
    // when the dialog opens.
    void storedGmailAddressIsNotPointedOutAtOpening()
    {
        m_settings.UserName = QStringLiteral("ann@gmail.com");
        openDialog();
        QCOMPARE(grid()->suggestedTile(), -1);
        QCOMPARE(grid()->chosenTile(), 0);
    }

    // Test connection against the project's real SMTP server, with the values shown and not
    // stored; the window reports the result or delivery's exact message.
    void testConnection_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message");
        // On success the text is the logged-on template filled with the host, the user and the
        // negotiated TLS version.
        QTest::newRow("right password") << "secret" << true
                                        << ConnectionTestText::kLoggedOnEncrypted.arg(
                                               "127.0.0.1", "bob@example.net", "TLSv1.3");
        QTest::newRow("wrong password") << "wrong" << false << "Invalid username or password.";
    }

    void testConnection()
    {
        QFETCH(QString, password);
        QFETCH(bool, succeeded);
        QFETCH(QString, message);

        // The certificates are created in a temporary folder. Their CA file goes into eExtraCAFile
        // below, so the server's certificate is accepted.
        QTemporaryDir folder;
        TestCertificates certificates;
        QString error;
        QVERIFY2(certificates.create(folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
        PythonPeer server;
        // The server offers STARTTLS to one user and password, and keeps its files in the same
        // folder, where message-* files are checked below.
        QVERIFY2(server.start(kRealServer,
                              {"--mode", "starttls", "--folder", folder.path(), "--cert",
                               certificates.serverCert, "--key", certificates.serverKey, "--user",
                               "bob@example.net", "--password", "secret"},
                              &error),
                 qPrintable(error));

        openDialog();
        edit("eUserName")->setText(QStringLiteral("bob@example.net"));
        edit("ePassword")->setText(password);
        // The custom tile comes first, so the server fields are open to editing. The name rule is
        // set off directly, without a click.
        clickTile(0);
        check("rbUsername")->setChecked(false);
        edit("eSMTPServer")->setText(QStringLiteral("127.0.0.1"));
        edit("ePort")->setText(QString::number(server.port()));
        radio("cbUseTLS")->setChecked(true);
        clickBox(check("cbUseSpecificLogon")); // off: the address logs on
        edit("eExtraCAFile")->setText(certificates.caFile);

        QString shown;
        QString windowName;
        bool wasSucceeded = false;
        // Offered each modal window: ignores any that is not a finished connection test, records
        // that window's text, outcome and object name, then closes it.
        ModalAnswerer watcher([&](QWidget* window) {
            auto* test = qobject_cast<ConnectionTestDialog*>(window);
            if (!test || !test->isFinished())
                return false;
            shown = test->statusText();
            wasSucceeded = test->result().ok();
            windowName = test->objectName();
            child<QPushButton>(test, "bCancel")->click(); // now "Close"
            return true;
        });
        // The click returns only after the modal test window has closed, so the values captured in
        // the callback are ready.
        QTest::mouseClick(button("bTestConnection"), Qt::LeftButton);
        QCOMPARE(windowName, QStringLiteral("fsConnectionTest"));
        QCOMPARE(shown, message);
        QCOMPARE(wasSucceeded, succeeded);
        // Nothing was stored, nothing was sent.
        QCOMPARE(storedGeneral("SMTPServer"), QStringLiteral("mail.example.org"));
        QCOMPARE(m_settings, storedAccount());
        QCOMPARE(QDir(folder.path()).entryList({"message-*"}, QDir::Files), QStringList());
        QVERIFY(m_dialog->isVisible());
        // OK is enabled because the fields shown still differ from the record.
        QVERIFY(button("bOK")->isEnabled());
    }

    // A server that never greets: Cancel ends the test at once and closes its window.
    void testConnectionCancelled()
    {
        QTemporaryDir folder;
        const QString script = folder.filePath(QStringLiteral("script.txt"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A one-step script: HANG keeps the connection open without a greeting.
        file.write("HANG\n");
        file.close();
        PythonPeer server;
        QString error;
        QVERIFY2(server.start(kScriptedServer,
                              {"--script", script, "--log", folder.filePath(QStringLiteral("log"))},
                              &error),
                 qPrintable(error));

        openDialog();
        clickTile(0);
        edit("eSMTPServer")->setText(QStringLiteral("127.0.0.1"));
        edit("ePort")->setText(QString::number(server.port()));

        QElapsedTimer timer;
        bool seen = false;
        QString textWhileRunning;
        ModalAnswerer watcher([&](QWidget* window) {
            auto* test = qobject_cast<ConnectionTestDialog*>(window);
            // seen makes the callback act only once, on the first offer of the running window.
            if (!test || !test->isRunning() || seen)
                return false;
            seen = true;
            // qWait keeps the event loop turning, so the window stays responsive while the
            // exchange waits.
            QTest::qWait(200); // the window stays alive while the exchange waits
            textWhileRunning = test->statusText();
            // The timer starts just before Cancel, so the elapsed time measures how long it takes
            // from Cancel to the click's return.
            timer.start();
            child<QPushButton>(test, "bCancel")->click();
            return true;
        });
        QTest::mouseClick(button("bTestConnection"), Qt::LeftButton);
        QVERIFY(timer.isValid());
        // The test must end within 2 seconds of Cancel, and the elapsed milliseconds are printed
        // if it does not.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(textWhileRunning, QStringLiteral("Connecting to SMTP server..."));
    }

    void testConnectionRefusesAPortThatIsNoPort()
    {
        openDialog();
        // The port is checked before any connection is tried, and a box reports the range.
        edit("ePort")->setText(QStringLiteral("smtp"));
        ModalAnswerer boxes(ModalAnswerer::ConfirmBoxes);
        QTest::mouseClick(button("bTestConnection"), Qt::LeftButton);
        QCOMPARE(boxes.boxTexts, QStringList{"The port must be a number from 1 to 65535."});
    }

    // The composer's Settings button opens the dialog on the composer's own record; without
    // packages beside the plug-in there is the custom server's tile alone.
    void settingsButtonOfTheComposer()
    {
        ComposerWindow composer;
        auto* settingsButton = composer.findChild<QAbstractButton*>(QStringLiteral("bSettings"));
        QVERIFY(settingsButton);
        QStringList fromNames;
        QList<int> tileCounts;
        // Each time the dialog opens, records its From name and tile count, changes the name to
        // include the opening's number, and presses OK.
        ModalAnswerer watcher([&](QWidget* window) {
            auto* dialog = qobject_cast<MailSettingsDialog*>(window);
            if (!dialog)
                return false;
            fromNames << child<QLineEdit>(dialog, "eFromName")->text();
            tileCounts << child<ServerTileGrid>(dialog, "ServiceGrid")->tileCount();
            child<QLineEdit>(dialog, "eFromName")
                ->setText(QStringLiteral("From The Composer %1").arg(fromNames.size()));
            child<QPushButton>(dialog, "bOK")->click();
            return true;
        });
        settingsButton->click();
        settingsButton->click();
        // The second opening shows the name set at the first OK, so the composer keeps its record
        // between openings. The store holds the name from the second OK.
        QCOMPARE(fromNames, (QStringList{"Ann Lee", "From The Composer 1"}));
        QCOMPARE(tileCounts, (QList<int>{1, 1}));
        QCOMPARE(storedGeneral("FromName"), QStringLiteral("From The Composer 2"));
    }

  private:
    void openDialog()
    {
        // The record is passed in by reference, so what the dialog changes on OK shows up in
        // m_settings. A new call replaces and destroys any earlier dialog.
        m_dialog = std::make_unique<MailSettingsDialog>(*m_store, m_settings, m_servers);
        // show rather than exec, so the test keeps control and drives the dialog itself.
        m_dialog->show();
    }

    // On the box itself: a click beside its text does nothing, as on screen.
    static void clickBox(QAbstractButton* box)
    {
        // 6 pixels in from the left and at mid-height lands on the indicator and not on the text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    QLineEdit* edit(const char* name) { return child<QLineEdit>(m_dialog.get(), name); }
    QCheckBox* check(const char* name) { return child<QCheckBox>(m_dialog.get(), name); }
    QRadioButton* radio(const char* name) { return child<QRadioButton>(m_dialog.get(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(m_dialog.get(), name); }
    ServerTileGrid* grid() { return child<ServerTileGrid>(m_dialog.get(), "ServiceGrid"); }

    int tileOf(const QString& provider) const
    {
        // Starts at 1 to skip the custom entry. The first profile whose description starts with
        // the provider's text wins, and -1 means none matched.
        for (qsizetype i = 1; i < m_servers.size(); ++i) {
            if (m_servers[i].description.startsWith(provider))
                return int(i);
        }
        return -1;
    }

    void clickTile(int tile)
    {
        ServerTileGrid* tiles = grid();
        // QVERIFY returns from this helper alone, so a bad index skips the click while the calling
        // test carries on.
        QVERIFY(tile >= 0 && tile < tiles->tileCount());
        // Scrolled into view as with the wheel, then clicked in its middle.
        tiles->verticalScrollBar()->setValue(tile * ServerTileGrid::kTileHeight);
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->tileRect(tile).center());
    }

    // The working folder for the catalogue, kept for the whole run.
    QTemporaryDir m_workingFolder;
    QList<MailServerItem> m_servers;
    // Optional, so init can put a fresh home in place and cleanup can remove it.
    std::optional<TempXdgHome> m_home;
    std::unique_ptr<SettingsManager> m_store;
    // The record the dialog edits in place. Compared with storedAccount, it shows when nothing was
    // changed.
    MailSettings m_settings;
    // Declared last, so it is destroyed before the record and the store it refers to.
    std::unique_ptr<MailSettingsDialog> m_dialog;
};

// The dialog and the composer are widgets, so the test needs a full application.
QTEST_MAIN(TestMailSettingsDialog)
#include "tst_MailSettingsDialog.moc"
