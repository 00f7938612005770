/*
 * Checks that the mail settings dialog opens in the state the settings database describes. Each
 * test writes a MailSettings with writeMailSettings, reads it back into m_settings, and only then
 * builds the dialog over the store, those settings and the catalogue, so the dialog sees the
 * stored form. init gives every test a fresh XDG home and store, and the helpers find widgets by
 * object name and click tiles with the real mouse path.
 */
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/ServerTileGrid.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "settings/PluginSettings.h"
#include "tests/support/TempXdgHome.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using testsupport::TempXdgHome;

// The mail settings dialog opens on what the real settings database holds: the stored server
// as a profile's tile or as the user's own server, ticked and open to editing, also after the
// dialog itself stored it; the custom server's tile changes only the server's fields.

using namespace mv;

namespace {

// Our own profile packages as the build puts them beside the plug-in.
const QString kProfileFolder = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane");

// Looks a widget up by its object name and aborts the whole run with qFatal when none exists, so a
// renamed widget stops the tests instead of being dereferenced as null later.
template <class T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child named %s", name);
    return found;
}

} // namespace

class TestMailSettingsOpening : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY(m_workingFolder.isValid());
        // The catalogue is built once for all tests; more than two entries are needed because
        // index 0 is the tile the tests treat as the custom server, and tileOf searches the
        // profiles from 1 on.
        m_servers = buildServerCatalogue(kProfileFolder, m_workingFolder.path());
        QVERIFY(m_servers.size() > 2);
    }

    void init()
    {
        // A new TempXdgHome for each test, so the store opened next starts empty and no test sees
        // another's settings.
        m_home.emplace();
        m_store = createPluginSettingsManager();
        openPluginStore(*m_store);
    }

    void cleanup()
    {
        // The dialog was built on *m_store and m_settings, so it goes first, then the store, then
        // the home the store lives in.
        m_dialog.reset();
        m_store.reset();
        m_home.reset();
    }

    // What is stored decides the state the dialog opens in.
    void opensOnTheStoredServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("secure");
        QTest::addColumn<QString>("tile"); // a profile's description, "custom" or "none"
        QTest::newRow("a server of the user's own") << "mail.example.org" << 587 << 2 << "custom";
        QTest::newRow("Gmail's server") << "smtp.gmail.com" << 465 << 3 << "Gmail";
        QTest::newRow("iCloud's server, written in capitals")
            << "SMTP.MAIL.ME.COM" << 587 << 2 << "iCloud";
        // The host matches the Gmail profile but the port does not, and the expected tile is the
        // custom one, so a profile tile needs the port to match as well.
        QTest::newRow("Gmail's server on a port of the user's")
            << "smtp.gmail.com" << 2525 << 3 << "custom";
        QTest::newRow("no server") << "" << 25 << 0 << "none";
    }
    void opensOnTheStoredServer()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(int, secure);
        QFETCH(QString, tile);
        MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = server;
        account.SMTPPort = port;
        account.SecureConnectionType = secure;
        account.UseSpecSMTP = true;
        account.SMTPUserName = QStringLiteral("relay");
        writeMailSettings(*m_store, account);
        // Reading back makes m_settings hold exactly what the database returns, not the struct
        // that was written.
        readMailSettings(*m_store, m_settings);

        openDialog();
        const bool custom = tile == u"custom";
        // "custom" expects 0, "none" expects -1, and a provider name expects the first profile
        // whose description starts with it, e.g. "Gmail" gives the index that tileOf finds.
        const int expectedTile = custom ? 0 : tile == u"none" ? -1 : tileOf(tile);
        QCOMPARE(grid()->chosenTile(), expectedTile);
        QCOMPARE(check("cbUseSpecific")->isChecked(), custom);
        QCOMPARE(edit("eSMTPServer")->text(), server);
        QCOMPARE(edit("ePort")->text(), QString::number(port));
        // The server and logon fields can be edited only when the custom tile is chosen; with a
        // profile's tile or no tile, each of them is disabled.
        for (const char* name :
             {"eSMTPServer", "ePort", "cbUseTLS", "cbUseSpecificLogon", "eSUsername", "eSPassword"})
            QVERIFY2(child<QWidget>(m_dialog.get(), name)->isEnabled() == custom, name);
        // Opening changes nothing.
        QVERIFY(!button("bOK")->isEnabled());
    }

    // A server of the user's own, stored through the dialog, is what the next one opens on.
    void reopensOnWhatItStored()
    {
        MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        writeMailSettings(*m_store, account);
        readMailSettings(*m_store, m_settings);
        openDialog();
        // The custom tile is clicked first because the server fields stay disabled until it is
        // chosen.
        clickTile(0);
        edit("eSMTPServer")->setText(QStringLiteral("relay.example.net"));
        edit("ePort")->setText(QStringLiteral("2525"));
        check("cbUseSpecificLogon")->setChecked(true);
        edit("eSUsername")->setText(QStringLiteral("ann"));
        button("bOK")->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        m_dialog.reset();

        MailSettings reread;
        readMailSettings(*m_store, reread);
        // The second dialog opens only on what the database returned, which is what the next
        // opening of the dialog would see.
        m_settings = reread;
        openDialog();
        QCOMPARE(grid()->chosenTile(), 0);
        QVERIFY(check("cbUseSpecific")->isChecked());
        QCOMPARE(edit("eSMTPServer")->text(), QStringLiteral("relay.example.net"));
        QVERIFY(edit("eSMTPServer")->isEnabled());
        QCOMPARE(edit("ePort")->text(), QStringLiteral("2525"));
        QVERIFY(check("cbUseSpecificLogon")->isChecked());
        QCOMPARE(edit("eSUsername")->text(), QStringLiteral("ann"));
        QVERIFY(edit("eSUsername")->isEnabled());
        QVERIFY(!button("bOK")->isEnabled());
    }

    // The custom server's tile fills the server's fields and leaves the name rule alone,
    // whichever way it was set.
    void customTileLeavesTheNameRule_data()
    {
        QTest::addColumn<bool>("without");
        QTest::newRow("name with server") << false;
        QTest::newRow("name without server") << true;
    }
    void customTileLeavesTheNameRule()
    {
        QFETCH(bool, without);
        MailSettings account;
        account.UserName = QStringLiteral("ann@example.org");
        account.SMTPServer = QStringLiteral("smtp.gmail.com");
        account.SMTPPort = 465;
        account.SecureConnectionType = 3;
        account.UseUsernameWithoutServer = without;
        writeMailSettings(*m_store, account);
        readMailSettings(*m_store, m_settings);
        openDialog();
        QCOMPARE(check("rbUsername")->isChecked(), without);
        clickTile(0);
        QCOMPARE(grid()->chosenTile(), 0);
        QVERIFY(check("cbUseSpecific")->isChecked());
        // Choosing the custom tile empties the server, sets port 25 and no security, yet the
        // user-name radio button keeps its earlier state.
        QCOMPARE(edit("eSMTPServer")->text(), QString());
        QCOMPARE(edit("ePort")->text(), QStringLiteral("25"));
        QVERIFY(child<QRadioButton>(m_dialog.get(), "cbNoSecure")->isChecked());
        QCOMPARE(check("rbUsername")->isChecked(), without);
    }

  private:
    void openDialog()
    {
        m_dialog = std::make_unique<MailSettingsDialog>(*m_store, m_settings, m_servers);
        m_dialog->show();
    }

    QLineEdit* edit(const char* name) { return child<QLineEdit>(m_dialog.get(), name); }
    QCheckBox* check(const char* name) { return child<QCheckBox>(m_dialog.get(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(m_dialog.get(), name); }
    ServerTileGrid* grid() { return child<ServerTileGrid>(m_dialog.get(), "ServiceGrid"); }

    // Starts at 1 to skip the custom tile and matches descriptions by prefix, so "iCloud" finds a
    // description that continues past that word.
    int tileOf(const QString& provider) const
    {
        for (qsizetype i = 1; i < m_servers.size(); ++i) {
            if (m_servers[i].description.startsWith(provider))
                return int(i);
        }
        qFatal("no profile %s", qPrintable(provider));
        return -1;
    }

    void clickTile(int tile)
    {
        ServerTileGrid* tiles = grid();
        // Scrolls first so the tile's row is inside the viewport, e.g. tile 0 scrolls to 0, then
        // clicks the centre of tileRect(tile) on the viewport.
        tiles->verticalScrollBar()->setValue(tile * ServerTileGrid::kTileHeight);
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->tileRect(tile).center());
    }

    QTemporaryDir m_workingFolder;
    QList<MailServerItem> m_servers;
    std::optional<TempXdgHome> m_home;
    std::unique_ptr<SettingsManager> m_store;
    // The settings the next dialog is built on; each test fills it from the store before calling
    // openDialog.
    MailSettings m_settings;
    std::unique_ptr<MailSettingsDialog> m_dialog;
};

QTEST_MAIN(TestMailSettingsOpening)
#include "tst_MailSettingsOpening.moc"
