/*
 * Tests the mail settings dialog's OAuth2 sign-in against two Python peers: an OAuth2 server, and
 * an aiosmtpd SMTP server that is given the OAuth server's introspection URL. http links that
 * QDesktopServices opens go to a Browser object, which records each URL and, unless told not to,
 * fetches it 300 ms later. Each test gets a new temporary XDG home, settings store, MailSettings
 * and a server list of the custom item plus a test profile; cleanup tears these down dialog first.
 * Modal windows that open during a click are handled by callbacks given to ModalAnswerer, which
 * return true once they have dealt with a window.
 */
#include "mail/oauth2/OAuth2ClientId.h"
#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/ServerTileGrid.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "settings/PluginSettings.h"
#include "settings/SecretStore.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TempXdgHome.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

using testsupport::ModalAnswerer;
using testsupport::PythonPeer;
using testsupport::TempXdgHome;

using namespace mv;

namespace {

// Scripts that the two PythonPeer members run in initTestCase.
const QString kOAuthServer = testsupport::oauth2ServerScript();
const QString kSmtpServer = testsupport::aiosmtpdServerScript();
const QString kUser = QStringLiteral("ann@example.org");
// The tests expect the dialog to store the refresh token of the provider named "Test" under this
// name: storedRefreshToken reads it and withdrawnSignInAsksToSignInAgain writes it.
const QString kRefreshTokenName = QStringLiteral("OAuth2.Test.RefreshToken");
const QString kLoggedOn = QStringLiteral("The connection works: 127.0.0.1 accepted the logon of "
                                         "ann@example.org. The connection is not encrypted.");

// Looks up a named descendant of any depth; on a miss it warns with the name and returns nullptr,
// so the log names the missing widget before a caller uses the result.
template <class T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no child named %s", name);
    return found;
}

} // namespace

// The system browser as QDesktopServices reaches it: notes the page it is asked to open and,
// unless it "never opens", fetches it and follows the redirect to the loopback listener, as a
// user who signs in at once.
class Browser : public QObject
{
    Q_OBJECT

  public:
    // Set to false by cancelWhileTheBrowserNeverOpens, so open only records the URL and the
    // sign-in is never completed.
    bool opens = true;
    QList<QUrl> opened;

  public slots:
    // Called by QDesktopServices by its slot name "open", as set in initTestCase; renaming it
    // breaks that link without a compile error.
    void open(const QUrl& url)
    {
        opened.append(url);
        // A moment later, as a person reading the page would.
        if (opens)
            QTimer::singleShot(300, this, [this, url] {
                // Each reply is kept in m_pages, owned by unique_ptr, until the Browser is
                // destroyed; the replies' content is never read.
                m_pages.emplace_back(m_network.get(QNetworkRequest(url)));
            });
    }

  private:
    QNetworkAccessManager m_network;
    std::vector<std::unique_ptr<QNetworkReply>> m_pages;
};

class TestMailSettingsSignIn : public QObject
{
    Q_OBJECT

  private slots:
    // Starts both peers once for the whole run; the OAuth peer has to come first because the SMTP
    // peer's arguments contain its port through oauthUrl.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_oauth.start(kOAuthServer, {}, &error), qPrintable(error));
        QVERIFY(m_smtpFolder.isValid());
        QVERIFY2(m_smtp.start(kSmtpServer,
                              {"--mode", "plain", "--folder", m_smtpFolder.path(), "--oauth",
                               oauthUrl("/introspect").toString()},
                              &error),
                 qPrintable(error));
        // Routes every http URL that the code under test opens to m_browser instead of a real
        // browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    // Runs before each test: a new temporary home is set up before the store is created and
    // opened, so tokens and client ids from an earlier test are not seen.
    void init()
    {
        m_home.emplace();
        m_store = createPluginSettingsManager();
        openPluginStore(*m_store);
        m_settings = {};
        m_settings.UserName = kUser;
        m_settings.FromName = QStringLiteral("Ann Lee");
        m_settings.SMTPServer = QStringLiteral("mail.example.org");
        m_settings.SMTPPort = 587;
        m_browser.opens = true;
        m_browser.opened.clear();
        // Index 0 is the user's own server and index 1 the test profile with client id
        // "mailvane-test"; clickTile and signInTakesThePasswordsPlace rely on these positions.
        m_servers = {customServerItem(), testProfile(QStringLiteral("mailvane-test"))};
    }

    // The dialog holds a reference to *m_store, so it is destroyed first, then the store, then the
    // home it lives in.
    void cleanup()
    {
        m_dialog.reset();
        m_store.reset();
        m_home.reset();
    }

    // Rows vary where the client id comes from (profile or stored setting) and whether the server
    // still takes passwords; they give the expected enabled state of the sign-in button and the
    // state label.
    void signInTakesThePasswordsPlace_data()
    {
        QTest::addColumn<QString>("profileClientId");
        QTest::addColumn<QString>("settingClientId");
        QTest::addColumn<bool>("passwordsAccepted");
        QTest::addColumn<bool>("canSignIn");
        QTest::addColumn<QString>("state");
        const QString notYet = QStringLiteral("Not signed in with Test Mail yet.");
        QTest::newRow("client id in the profile") << "mailvane-test"
                                                  << "" << false << true << notYet;
        QTest::newRow("client id from the setting") << ""
                                                    << "mailvane-test" << false << true << notYet;
        // The server still takes passwords: the field stays beside the sign-in.
        QTest::newRow("passwords still taken") << "mailvane-test"
                                               << "" << true << true << notYet;
        // With no client id anywhere, the button is still shown but disabled, and the label
        // explains why.
        QTest::newRow("no client id")
            << ""
            << "" << false << false
            << "No client id for Test Mail is set, so Mailvane cannot sign in there. The user "
               "guide says how to register one (\"Signing in with OAuth2\").";
    }

    void signInTakesThePasswordsPlace()
    {
        QFETCH(QString, profileClientId);
        QFETCH(QString, settingClientId);
        QFETCH(bool, passwordsAccepted);
        // Replaced before openDialog, which hands m_servers to the dialog.
        m_servers[1] = testProfile(profileClientId);
        m_servers[1].oauth2->passwordsAccepted = passwordsAccepted;
        // An empty settingClientId leaves the store without any client id for "Test".
        if (!settingClientId.isEmpty())
            storeOAuth2ClientId(*m_store, QStringLiteral("Test"), settingClientId);
        openDialog();
        // Before any tile is picked, the dialog asks for a password and hides the sign-in button.
        QVERIFY(edit("ePassword")->isVisible());
        QVERIFY(!button("bSignIn")->isVisible());

        clickTile(1);
        QCOMPARE(edit("ePassword")->isVisible(), passwordsAccepted);
        QCOMPARE(child<QLabel>(m_dialog.get(), "lPassword")->isVisible(), passwordsAccepted);
        QVERIFY(button("bSignIn")->isVisible());
        QCOMPARE(button("bSignIn")->text(), QStringLiteral("Sign in with Test Mail"));
        QTEST(button("bSignIn")->isEnabled(), "canSignIn");
        QTEST(child<QLabel>(m_dialog.get(), "lSignInState")->text(), "state");

        // A server of the user's own takes the password again.
        clickTile(0);
        edit("eSMTPServer")->setText(QStringLiteral("mail.example.org"));
        QVERIFY(edit("ePassword")->isVisible());
        QVERIFY(!button("bSignIn")->isVisible());
    }

    void signInThenTestConnection()
    {
        openDialog();
        clickTile(1);
        QString link;
        // Copies the link from the sign-in window once (the isEmpty guard) and leaves the window
        // open, so the sign-in ends only through the Browser's request reaching the redirect.
        ModalAnswerer watcher([&](QWidget* window) {
            if (window->objectName() != QLatin1String("fsSignIn") || !link.isEmpty())
                return false;
            link = child<QLineEdit>(window, "eSignInLink")->text();
            return true;
        });
        // The checks that follow expect the click to return only after the sign-in window has
        // closed and the token is stored.
        QTest::mouseClick(button("bSignIn"), Qt::LeftButton);
        QCOMPARE(m_browser.opened.size(), 1);
        QVERIFY(m_browser.opened[0].toString().startsWith(oauthUrl("/authorize").toString()));
        // The link shown for copying is the same URL the browser was asked to open, in its fully
        // encoded form.
        QCOMPARE(link, m_browser.opened[0].toString(QUrl::FullyEncoded));
        QCOMPARE(child<QLabel>(m_dialog.get(), "lSignInState")->text(),
                 QStringLiteral("Signed in with Test Mail."));
        QVERIFY(!storedRefreshToken().isEmpty());

        const Result<QString> outcome = testConnection();
        QCOMPARE(outcome.ok() ? outcome.value() : outcome.error(), kLoggedOn);
        QVERIFY(outcome.ok());
        // The connection test uses the stored refresh token, so the browser count stays at one.
        QCOMPARE(m_browser.opened.size(), 1); // no second sign-in
    }

    // No sign-in happens before Test connection: the test expects Test connection to start one
    // itself, open the browser once, and then log on.
    void testConnectionSignsInFirst()
    {
        openDialog();
        clickTile(1);
        const Result<QString> outcome = testConnection();
        QCOMPARE(m_browser.opened.size(), 1);
        QCOMPARE(outcome.ok() ? outcome.value() : outcome.error(), kLoggedOn);
        QVERIFY(outcome.ok());
        QVERIFY(!storedRefreshToken().isEmpty());
    }

    // The browser never opens: the link can be copied, and Cancel ends the wait.
    void cancelWhileTheBrowserNeverOpens()
    {
        m_browser.opens = false;
        openDialog();
        clickTile(1);
        QString link;
        QString copied;
        QStringList boxes;
        // Message boxes are recorded and accepted so that none blocks; the test then requires that
        // none appeared. For the sign-in window it reads the link, copies it and cancels.
        ModalAnswerer watcher([&](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                boxes.append(box->text());
                box->accept();
                return true;
            }
            if (window->objectName() != QLatin1String("fsSignIn"))
                return false;
            link = child<QLineEdit>(window, "eSignInLink")->text();
            QTest::mouseClick(child<QPushButton>(window, "bCopyLink"), Qt::LeftButton);
            copied = QApplication::clipboard()->text();
            QTest::mouseClick(child<QPushButton>(window, "bCancel"), Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(button("bSignIn"), Qt::LeftButton);
        QCOMPARE(m_browser.opened.size(), 1);
        QVERIFY(link.startsWith(oauthUrl("/authorize").toString()));
        QCOMPARE(copied, link);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(child<QLabel>(m_dialog.get(), "lSignInState")->text(),
                 QStringLiteral("Not signed in with Test Mail yet."));
        QVERIFY(storedRefreshToken().isEmpty());
    }

    // A stored sign-in the user has since withdrawn: Test connection says to sign in again.
    void withdrawnSignInAsksToSignInAgain()
    {
        // Stores a refresh token that no sign-in produced. The label reads "Signed in" from its
        // presence alone; only Test connection finds out that it is refused, and it does not open
        // the browser.
        QVERIFY(openSecretStore(*m_store)->write(kRefreshTokenName, QStringLiteral("withdrawn")));
        openDialog();
        clickTile(1);
        QCOMPARE(child<QLabel>(m_dialog.get(), "lSignInState")->text(),
                 QStringLiteral("Signed in with Test Mail."));
        const Result<QString> outcome = testConnection();
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error(),
                 QStringLiteral("The sign-in with Test Mail is no longer valid: it was withdrawn "
                                "or has expired. Sign in with Test Mail again in the mail "
                                "settings."));
        QVERIFY(m_browser.opened.isEmpty());
    }

  private:
    QUrl oauthUrl(const char* path) const
    {
        return QUrl(
            QStringLiteral("http://127.0.0.1:%1%2").arg(m_oauth.port()).arg(QLatin1String(path)));
    }

    // Points SMTP at the plain-mode SMTP peer (secureConnection 0) and both OAuth2 endpoints at
    // the OAuth peer; passwordsAccepted is false unless a data row sets it.
    MailServerItem testProfile(const QString& clientId) const
    {
        MailServerItem item;
        item.smtpServer = QStringLiteral("127.0.0.1");
        item.smtpPort = m_smtp.port();
        item.secureConnection = 0;
        item.description = QStringLiteral("Test Mail: sign in with Test Mail in your browser.");
        item.packagePath = QStringLiteral("/nowhere/Test.TPK");
        OAuth2Provider provider;
        provider.name = QStringLiteral("Test");
        provider.signInWith = QStringLiteral("Test Mail");
        provider.authorizationEndpoint = oauthUrl("/authorize");
        provider.tokenEndpoint = oauthUrl("/token");
        provider.scopes = QStringList{QStringLiteral("https://mail.test/smtp")};
        provider.clientId = clientId;
        provider.passwordsAccepted = false;
        item.oauth2 = provider;
        return item;
    }

    // A missing token and a failed read both give an empty string, which the tests treat as not
    // signed in.
    QString storedRefreshToken()
    {
        const Result<QString> token = openSecretStore(*m_store)->read(kRefreshTokenName);
        return token.ok() ? token.value() : QString();
    }

    // Test connection, the browser signing in if asked, until the test's window shows a result.
    Result<QString> testConnection()
    {
        // Stays as this failure if no finished test window was seen before the click returned.
        Result<QString> outcome = Failure{QStringLiteral("The test's window showed no result.")};
        ModalAnswerer watcher([&](QWidget* window) {
            auto* test = qobject_cast<ConnectionTestDialog*>(window);
            // Declines windows that are not a ConnectionTestDialog, and the test dialog until it
            // has finished, so only a final result is taken.
            if (!test || !test->isFinished())
                return false;
            outcome = test->result();
            child<QPushButton>(test, "bCancel")->click(); // now "Close"
            return true;
        });
        QTest::mouseClick(button("bTestConnection"), Qt::LeftButton);
        return outcome;
    }

    void openDialog()
    {
        // Gets the store, settings and server list; m_store must outlive the dialog, which cleanup
        // and the member order ensure.
        m_dialog = std::make_unique<MailSettingsDialog>(*m_store, m_settings, m_servers);
        m_dialog->show();
    }

    QLineEdit* edit(const char* name) { return child<QLineEdit>(m_dialog.get(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(m_dialog.get(), name); }

    // Scrolls the grid by tile × kTileHeight so the tile is in view, then clicks the centre of its
    // rectangle in viewport coordinates.
    void clickTile(int tile)
    {
        auto* tiles = child<ServerTileGrid>(m_dialog.get(), "ServiceGrid");
        // A QVERIFY failure here only returns from this helper; the calling test keeps running.
        QVERIFY(tile >= 0 && tile < tiles->tileCount());
        tiles->verticalScrollBar()->setValue(tile * ServerTileGrid::kTileHeight);
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->tileRect(tile).center());
    }

    PythonPeer m_oauth;
    PythonPeer m_smtp;
    QTemporaryDir m_smtpFolder;
    Browser m_browser;
    QList<MailServerItem> m_servers;
    std::optional<TempXdgHome> m_home;
    std::unique_ptr<SettingsManager> m_store;
    MailSettings m_settings;
    // Members are destroyed in reverse order, so the dialog goes before the store and the home,
    // and the peers stop last.
    std::unique_ptr<MailSettingsDialog> m_dialog;
};

QTEST_MAIN(TestMailSettingsSignIn)
#include "tst_MailSettingsSignIn.moc"
