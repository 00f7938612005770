/*
 * Runs a copy of mailvane-send against a local OAuth2 test server and an aiosmtpd peer whose logon
 * is XOAUTH2, to check that a stored refresh token is enough to send. initTestCase starts the
 * OAuth2 server once, with a 3-second access-token lifetime, and copies the tool into a temporary
 * bin folder beside a plug-in folder of its own. init and cleanup give each test a fresh
 * TempXdgHome, so settings and secrets do not carry over between tests. Each test starts its own
 * SMTP peer first, because setUpAccount needs its port. It then writes the account settings
 * through the config tool, installs the server profile, optionally signs in and stores the token,
 * and runs send. Refresh counts from the server's /stats decide whether an access token was
 * fetched.
 */
#include "mail/oauth2/OAuth2Provider.h"
#include "mail/oauth2/OAuth2SignIn.h"
#include "mail/oauth2/OAuth2Text.h"
#include "settings/PluginSettings.h"
#include "settings/SecretStore.h"
#include "settings/SettingsManager.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TempXdgHome.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using testsupport::PythonPeer;
using testsupport::TempXdgHome;

// mailvane-send logging on with the OAuth2 sign-in stored for the account's server: a copy of the
// tool beside a plug-in folder of its own that holds one server profile (made with gcab) for the
// test's aiosmtpd, whose logon is XOAUTH2 checked against the test OAuth2 server.

namespace {

const QString Send = QStringLiteral(MAILVANE_SEND);
const QString Config = QStringLiteral(MAILVANE_CONFIG);
const QString OAuthServer = testsupport::oauth2ServerScript();
const QString SmtpServer = testsupport::aiosmtpdServerScript();
const QString Lake = testsupport::samplePhoto(QStringLiteral("alpine-lake.jpg"));
const QString User = QStringLiteral("ann@example.org");
// Long enough for one send, short enough to run out between two.
constexpr int TokenLifetimeSeconds = 3;

// Outcome of one tool run; exitCode stays -1 when the process never started, and both outputs are
// then empty.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program, feeds it input and then closes its stdin, so a tool that reads stdin sees
// end of input instead of waiting until the timeout.
Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    // A run that overruns two minutes is killed so the test cannot hang.
    if (!process.waitForFinished(120000))
        process.kill();
    // Only a normal exit reports the tool's own code; a crash or kill reports -1, which no test
    // accepts.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestMailvaneSendSignIn : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sendsWithTheStoredSignIn();
    void renewsTheAccessTokenThatRanOut();
    void withoutASignInPointsToTheSettings();

  private:
    mv::OAuth2Provider provider() const;
    bool installProfile(quint16 smtpPort);
    bool setUpAccount(quint16 smtpPort);
    QString signInAndStore();
    QString startSmtp(PythonPeer& smtp);
    int refreshes();
    // Runs the copy rather than the built tool, so it picks up the profile in the copy's own
    // plug-in folder.
    Run send() const { return run(m_send, {"--to", "bob@example.net", "--subject", "Lake", Lake}); }

    // One OAuth2 server serves every test, so its refresh count adds up across tests; tests
    // compare against a count taken just before sending.
    PythonPeer m_oauth;
    QTemporaryDir m_folder;
    QString m_send; // the copy beside its own plug-in folder
    // Recreated per test; withoutASignInPointsToTheSettings depends on no token stored by an
    // earlier test.
    std::unique_ptr<TempXdgHome> m_home;
};

void TestMailvaneSendSignIn::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QString error;
    // The server hands out access tokens that expire after TokenLifetimeSeconds, which
    // renewsTheAccessTokenThatRanOut waits out.
    QVERIFY2(m_oauth.start(OAuthServer,
                           {QStringLiteral("--expires-in"), QString::number(TokenLifetimeSeconds)},
                           &error),
             qPrintable(error));
    QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("bin"))));
    m_send = m_folder.filePath(QStringLiteral("bin/mailvane-send"));
    QVERIFY(QFile::copy(Send, m_send));
}

void TestMailvaneSendSignIn::init()
{
    m_home = std::make_unique<TempXdgHome>();
}

void TestMailvaneSendSignIn::cleanup()
{
    m_home.reset();
}

mv::OAuth2Provider TestMailvaneSendSignIn::provider() const
{
    // Endpoints use m_oauth's port, so this is only meaningful after initTestCase has started that
    // server.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_oauth.port());
    mv::OAuth2Provider provider;
    provider.name = QStringLiteral("Test");
    provider.signInWith = QStringLiteral("Test Mail");
    provider.authorizationEndpoint = QUrl(base + QStringLiteral("/authorize"));
    provider.tokenEndpoint = QUrl(base + QStringLiteral("/token"));
    provider.scopes = QStringList{QStringLiteral("https://mail.test/smtp")};
    provider.clientId = QStringLiteral("mailvane-test");
    provider.passwordsAccepted = false;
    return provider;
}

// The profile of the test's server as a package in the copy's plug-in folder.
bool TestMailvaneSendSignIn::installProfile(quint16 smtpPort)
{
    const mv::OAuth2Provider p = provider();
    const QString plugin = m_folder.filePath(QStringLiteral(MAILVANE_PLUGIN_SUBDIR));
    if (!QDir().mkpath(plugin))
        return false;
    // The profile repeats the fields of provider(), so the tool and signInAndStore describe the
    // same provider; the single scope is joined with spaces and the SMTP port fills the first
    // placeholder.
    const QByteArray xml =
        QStringLiteral(
            "<mailserversettings><smtpserver>127.0.0.1</smtpserver><smtpport>%1</smtpport>"
            "<description>Test Mail</description><secureconnectiontype>0"
            "</secureconnectiontype><oauth2><name>%2</name><signinwith>%3</signinwith>"
            "<authorizationendpoint>%4</authorizationendpoint>"
            "<tokenendpoint>%5</tokenendpoint><scopes>%6</scopes>"
            "<clientid>%7</clientid><passwordsaccepted>false</passwordsaccepted>"
            "</oauth2></mailserversettings>\n")
            .arg(smtpPort)
            .arg(p.name, p.signInWith, p.authorizationEndpoint.toString(),
                 p.tokenEndpoint.toString(), p.scopes.join(u' '), p.clientId)
            .toUtf8();
    // Each test installs a profile for its own SMTP port, so the package left by an earlier test
    // is removed first.
    QFile::remove(plugin + QStringLiteral("/Test.TPK"));
    // makeCabinet's result is taken as an error text, so an empty result means the package was
    // written.
    return testsupport::makeCabinet(plugin + QStringLiteral("/Test.TPK"),
                                    {{QStringLiteral("server.xml"), xml}})
        .isEmpty();
}

bool TestMailvaneSendSignIn::setUpAccount(quint16 smtpPort)
{
    // Settings go through the config tool as a user would set them; the reply timeout keeps a
    // stuck server from stalling the send.
    const QList<QStringList> settings{
        {"set", "General.UserName", User},
        {"set", "General.FromName", "Ann Lee"},
        {"set", "General.SMTPServer", "127.0.0.1"},
        {"set", "General.SMTPPort", QString::number(smtpPort)},
        {"set", "General.SecureConnectionType", "0"},
        {"set", "Delivery.ReplyTimeout", "20"},
    };
    // Stops at the first setting the tool refuses and logs its stderr.
    for (const QStringList& arguments : settings) {
        const Run done = run(Config, arguments);
        if (done.exitCode != 0) {
            qWarning("%s", done.err.constData());
            return false;
        }
    }
    return installProfile(smtpPort);
}

// Signs in as the browser would and keeps the refresh token where the mail settings keep it.
QString TestMailvaneSendSignIn::signInAndStore()
{
    // start returns the authorization URL to open; any failure here or later returns an empty
    // string, which the tests check.
    mv::OAuth2SignIn signIn(provider());
    const mv::Result<QUrl> url = signIn.start(User);
    if (!url)
        return {};
    // The spy is made before the page is fetched, and the signal can only fire once wait runs the
    // event loop, so finished cannot be missed.
    QSignalSpy finished(&signIn, &mv::OAuth2SignIn::finished);
    QNetworkAccessManager browser;
    // Fetching the URL plays the browser's part; the reply is kept alive until the method returns.
    std::unique_ptr<QNetworkReply> page(browser.get(QNetworkRequest(*url)));
    if (!finished.wait(20000) || !signIn.result())
        return {};
    const QString token = signIn.result()->refreshToken;
    const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
    mv::openPluginStore(*store);
    // The token goes into the secret store of the plug-in settings under the provider's refresh
    // token name.
    if (!mv::openSecretStore(*store)->write(provider().refreshTokenName(), token))
        return {};
    return token;
}

QString TestMailvaneSendSignIn::startSmtp(PythonPeer& smtp)
{
    // One inbox per test function, so message file numbering starts again at 1 in each test.
    const QString inbox = m_folder.filePath(QStringLiteral("inbox-") +
                                            QString::fromLatin1(QTest::currentTestFunction()));
    QDir().mkpath(inbox);
    QString error;
    // The peer checks each XOAUTH2 access token at the OAuth2 server's introspect URL; a start
    // failure is only logged and shows up later as a failed send.
    if (!smtp.start(SmtpServer,
                    {QStringLiteral("--mode"), QStringLiteral("plain"), QStringLiteral("--folder"),
                     inbox, QStringLiteral("--oauth"),
                     QStringLiteral("http://127.0.0.1:%1/introspect").arg(m_oauth.port()),
                     QStringLiteral("--mechanism"), QStringLiteral("XOAUTH2")},
                    &error))
        qWarning("%s", qPrintable(error));
    return inbox;
}

// Returns 0 when the reply times out or holds no refreshes field.
int TestMailvaneSendSignIn::refreshes()
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/stats").arg(m_oauth.port())))));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    done.wait(10000);
    return QJsonDocument::fromJson(reply->readAll())
        .object()
        .value(QStringLiteral("refreshes"))
        .toInt();
}

// A stored refresh token is all it takes: the access token is fetched and the logon is XOAUTH2.
void TestMailvaneSendSignIn::sendsWithTheStoredSignIn()
{
    PythonPeer smtp;
    const QString inbox = startSmtp(smtp);
    QVERIFY(setUpAccount(smtp.port()));
    const QString token = signInAndStore();
    QVERIFY(!token.isEmpty());
    // Counted after sign-in, so the sign-in's own token exchange is not included.
    const int before = refreshes();

    const Run sent = send();
    QVERIFY2(sent.exitCode == 0, sent.err.constData());
    // Exactly one refresh: the tool traded the stored refresh token for an access token once.
    QCOMPARE(refreshes(), before + 1);
    const QJsonObject facts =
        QJsonDocument::fromJson(testsupport::readFile(inbox + QStringLiteral("/message-1.json")))
            .object();
    // The peer records the logon as the mechanism followed by the user name.
    QCOMPARE(facts[QStringLiteral("auth")].toVariant().toStringList(),
             (QStringList{QStringLiteral("XOAUTH2"), User}));
    QCOMPARE(facts[QStringLiteral("rcpt_tos")].toVariant().toStringList(),
             QStringList{QStringLiteral("bob@example.net")});
    // The refresh token handed back with the new access token is kept.
    const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
    mv::openPluginStore(*store);
    // A fresh settings manager reads what the tool left in the store, which must still be the
    // token stored at sign-in.
    QCOMPARE(mv::openSecretStore(*store)->read(provider().refreshTokenName()).value(), token);
}

// An access token lives only as long as one run and its lifetime: a send after it ran out asks
// for a new one and is delivered with it.
void TestMailvaneSendSignIn::renewsTheAccessTokenThatRanOut()
{
    PythonPeer smtp;
    const QString inbox = startSmtp(smtp);
    QVERIFY(setUpAccount(smtp.port()));
    QVERIFY(!signInAndStore().isEmpty());
    const int before = refreshes();
    const Run first = send();
    QVERIFY2(first.exitCode == 0, first.err.constData());
    // Sleeps 4 seconds with the 3-second lifetime, so any access token from the first run has
    // expired.
    QThread::sleep(TokenLifetimeSeconds + 1);
    const Run second = send();
    QVERIFY2(second.exitCode == 0, second.err.constData());
    // Two refreshes, one per run, show the second run fetched a new access token.
    QCOMPARE(refreshes(), before + 2);
    QVERIFY(QFile::exists(inbox + QStringLiteral("/message-2.eml")));
}

// No browser can be opened from here: the user is sent to the mail settings, and nothing is
// sent.
void TestMailvaneSendSignIn::withoutASignInPointsToTheSettings()
{
    PythonPeer smtp;
    const QString inbox = startSmtp(smtp);
    QVERIFY(setUpAccount(smtp.port()));
    // The fresh home holds no refresh token, so the tool has nothing to sign in with.
    const Run refused = send();
    QCOMPARE(refused.exitCode, 1);
    // Stderr must be exactly the tool prefix, the not-signed-in text for the profile's "Test Mail"
    // name and a newline.
    QCOMPARE(QString::fromUtf8(refused.err),
             QStringLiteral("mailvane-send: ") +
                 mv::OAuth2Text::notSignedIn(QStringLiteral("Test Mail")) + u'\n');
    QCOMPARE(refused.out, QByteArray());
    QVERIFY(!QFile::exists(inbox + QStringLiteral("/message-1.eml")));
}

QTEST_GUILESS_MAIN(TestMailvaneSendSignIn)
#include "tst_MailvaneSendSignIn.moc"
