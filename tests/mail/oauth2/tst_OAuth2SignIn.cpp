/*
 * End-to-end tests of OAuth2 sign-in and of SMTP logon with its tokens, run against two Python
 * helper servers. The OAuth2 server is started once in initTestCase for the whole class. Each test
 * starts its own SMTP server, which checks tokens through the OAuth2 server's /introspect path and
 * writes accepted messages into a folder of that test. signIn plays the browser against
 * OAuth2SignIn, send delivers smallMessage through an OAuth2Session, and stats reads the OAuth2
 * server's refresh count so a test can tell whether a send needed a new access token. Other tests
 * cover state and verifier checks, cancel, provider error texts and the account's stored sign-in.
 */
#include "mail/oauth2/AccountSignIn.h"
#include "mail/oauth2/OAuth2ClientId.h"
#include "mail/oauth2/OAuth2Session.h"
#include "mail/oauth2/OAuth2SignIn.h"
#include "mail/oauth2/OAuth2Text.h"
#include "mail/oauth2/TokenEndpoint.h"
#include "mail/smtp/ConnectionTest.h"
#include "mail/smtp/DeliverMessage.h"
#include "settings/PluginSettings.h"
#include "settings/SecretStore.h"
#include "settings/SettingsManager.h"
#include "tests/mail/smtp/RecordingObserver.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TempXdgHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using testsupport::PythonPeer;
using testsupport::TempXdgHome;

namespace {

const QString OAuthServer = testsupport::oauth2ServerScript();
const QString SmtpServer = testsupport::aiosmtpdServerScript();
const QString User = QStringLiteral("ann@example.org");
// The access tokens of the test server live this long: long enough for one send, short enough
// to see one run out.
constexpr int TokenLifetimeSeconds = 3;

// The whole message as it goes on the wire; smallMessage reports its byte count as both size and
// wireSize.
const QByteArray WireText = "Subject: Test\r\n\r\nHello\r\n";

mv::SmtpMessage smallMessage()
{
    mv::SmtpMessage message;
    message.sender = User;
    message.recipients = QStringList{QStringLiteral("bob@example.net")};
    message.size = WireText.size();
    message.wireSize = WireText.size();
    // Hands the entire message to the sink in one call and turns a refused chunk into a Failure.
    message.write = [](const mv::SmtpChunkSink& sink) -> mv::Status {
        return sink(WireText.constData(), WireText.size()) ? mv::Status()
                                                           : mv::Status(mv::Failure{});
    };
    return message;
}

// Returns an empty object when the file cannot be opened or holds no JSON object, so a missing
// message record makes the comparisons fail rather than crash.
QJsonObject readJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestOAuth2SignIn : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void wholeFlowThenSend_data();
    void wholeFlowThenSend();
    void sendAgainAfterTheAccessTokenExpired();
    void revokedRefreshTokenAsksToSignInAgain();
    void wrongCodeVerifierIsRefused();
    void providerErrorTextShownClean_data();
    void providerErrorTextShownClean();
    void answerWithAnotherStateIsRefused();
    void cancelEndsTheWait();
    void accountTokensFromTheStoredSignIn_data();
    void accountTokensFromTheStoredSignIn();
    void serverWithoutTokenLogonIsNotLoggedOnTo();
    void refusedTokenAnswersTheErrorChallenge_data();
    void refusedTokenAnswersTheErrorChallenge();

  private:
    // The default client id is the one the sign-ins here succeed with; providerErrorTextShownClean
    // passes others to get refusals.
    mv::OAuth2Provider provider(const QString& clientId = QStringLiteral("mailvane-test")) const;
    // Signs in as the browser would: fetches the sign-in page and follows its redirect to the
    // loopback listener.
    mv::Result<mv::OAuth2Tokens> signIn(const mv::OAuth2Provider& provider);
    bool startSmtp(PythonPeer& smtp, const QString& folder, const QString& mechanism = {});
    mv::Status send(quint16 smtpPort, mv::OAuth2Session& session);
    QJsonObject stats();
    QUrl oauthUrl(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_oauth.port()).arg(path));
    }

    // Shared by every test, so its refresh counter keeps growing across tests; tests read it first
    // and compare against that value.
    PythonPeer m_oauth;
    // Each test uses its own subfolder for the SMTP server's output, so message numbering there
    // starts at 1.
    QTemporaryDir m_folder;
};

void TestOAuth2SignIn::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QString error;
    // --expires-in sets the lifetime of every access token the server issues, which
    // sendAgainAfterTheAccessTokenExpired waits out.
    QVERIFY2(m_oauth.start(OAuthServer,
                           {QStringLiteral("--expires-in"), QString::number(TokenLifetimeSeconds)},
                           &error),
             qPrintable(error));
}

mv::OAuth2Provider TestOAuth2SignIn::provider(const QString& clientId) const
{
    mv::OAuth2Provider provider;
    provider.name = QStringLiteral("Test");
    provider.signInWith = QStringLiteral("Test Mail");
    provider.authorizationEndpoint = oauthUrl(QStringLiteral("/authorize"));
    provider.tokenEndpoint = oauthUrl(QStringLiteral("/token"));
    provider.scopes =
        QStringList{QStringLiteral("https://mail.test/smtp"), QStringLiteral("offline_access")};
    provider.clientId = clientId;
    provider.passwordsAccepted = false;
    return provider;
}

mv::Result<mv::OAuth2Tokens> TestOAuth2SignIn::signIn(const mv::OAuth2Provider& provider)
{
    mv::OAuth2SignIn signIn(provider);
    // start returns the authorization URL to open; a failure there is handed back unchanged.
    const mv::Result<QUrl> url = signIn.start(User);
    if (!url)
        return url.failure();
    // The spy exists before the page is requested, so a finished signal emitted while the reply is
    // handled is not missed.
    QSignalSpy finished(&signIn, &mv::OAuth2SignIn::finished);
    QNetworkAccessManager browser;
    // The reply follows the server's redirect to the loopback address the sign-in listens on; the
    // unique_ptr keeps it alive until the result is read.
    std::unique_ptr<QNetworkReply> page(browser.get(QNetworkRequest(*url)));
    // Waiting runs the event loop, which lets both the reply and the sign-in's listener make
    // progress.
    if (!finished.wait(20000))
        return mv::Failure{QStringLiteral("no result"), QStringLiteral("timed out")};
    return signIn.result();
}

bool TestOAuth2SignIn::startSmtp(PythonPeer& smtp, const QString& folder, const QString& mechanism)
{
    QDir().mkpath(folder);
    // --oauth points the SMTP server at the OAuth2 server's /introspect path; --mechanism is added
    // only when a test names one.
    QStringList arguments{
        QStringLiteral("--mode"),   QStringLiteral("plain"),
        QStringLiteral("--folder"), folder,
        QStringLiteral("--oauth"),  oauthUrl(QStringLiteral("/introspect")).toString()};
    if (!mechanism.isEmpty())
        arguments << QStringLiteral("--mechanism") << mechanism;
    QString error;
    if (!smtp.start(SmtpServer, arguments, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

mv::Status TestOAuth2SignIn::send(quint16 smtpPort, mv::OAuth2Session& session)
{
    mv::SmtpTransport transport;
    transport.host = QStringLiteral("127.0.0.1");
    transport.port = smtpPort;
    transport.userName = User;
    transport.security = mv::SmtpSecurity::None;
    mv::SmtpClientOptions options;
    // A silent server fails the send after 10 s instead of hanging the test.
    options.replyTimeoutMs = 10000;
    transport.client.setOptions(options);
    // The lambda captures the session by reference, so the session must outlive deliverMessage;
    // each call asks the session for the current token.
    transport.accessToken = [&session] { return session.accessToken(); };
    RecordingObserver observer;
    return mv::deliverMessage(transport, smallMessage(), observer);
}

QJsonObject TestOAuth2SignIn::stats()
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(
        manager.get(QNetworkRequest(oauthUrl(QStringLiteral("/stats")))));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    // The wait result is ignored; on a timeout readAll gives no JSON, the object is empty and
    // "refreshes" reads as 0.
    done.wait(10000);
    return QJsonDocument::fromJson(reply->readAll()).object();
}

void TestOAuth2SignIn::wholeFlowThenSend_data()
{
    QTest::addColumn<QString>("mechanism");
    QTest::newRow("XOAUTH2") << QStringLiteral("XOAUTH2");
    QTest::newRow("OAUTHBEARER") << QStringLiteral("OAUTHBEARER");
}

void TestOAuth2SignIn::wholeFlowThenSend()
{
    QFETCH(QString, mechanism);
    const QString folder = m_folder.filePath(QStringLiteral("whole-") + mechanism);
    PythonPeer smtp;
    QVERIFY(startSmtp(smtp, folder, mechanism));

    // Read before the sign-in so the final comparison counts only this test's refreshes.
    const int refreshesBefore = stats().value(QStringLiteral("refreshes")).toInt();
    const mv::Result<mv::OAuth2Tokens> tokens = signIn(provider());
    QVERIFY2(tokens.ok(), qPrintable(tokens.error()));
    QVERIFY(!tokens->refreshToken.isEmpty());
    QVERIFY(tokens->expiresAt > QDateTime::currentDateTimeUtc());

    mv::OAuth2Session session(provider(), tokens->refreshToken);
    session.setTokens(*tokens);
    // With a renew margin of zero the still-valid token from the sign-in is used; the final check
    // confirms that no refresh happened.
    session.setRenewMarginSeconds(0);
    const mv::Status result = send(smtp.port(), session);
    QVERIFY2(result.ok(), qPrintable(result.failure().messages().join(u'\n') +
                                     result.failure().details().join(u'\n')));

    // The SMTP server records each accepted message; its "auth" entry holds the mechanism and user
    // name seen at logon.
    const QJsonObject facts = readJsonFile(folder + QStringLiteral("/message-1.json"));
    QCOMPARE(facts.value(QStringLiteral("auth")).toVariant().toStringList(),
             (QStringList{mechanism, User}));
    // The access token of the sign-in was used: nothing was refreshed.
    QCOMPARE(stats().value(QStringLiteral("refreshes")).toInt(), refreshesBefore);
}

void TestOAuth2SignIn::sendAgainAfterTheAccessTokenExpired()
{
    const QString folder = m_folder.filePath(QStringLiteral("expired"));
    PythonPeer smtp;
    QVERIFY(startSmtp(smtp, folder));
    const mv::Result<mv::OAuth2Tokens> tokens = signIn(provider());
    QVERIFY2(tokens.ok(), qPrintable(tokens.error()));
    mv::OAuth2Session session(provider(), tokens->refreshToken);
    session.setTokens(*tokens);
    session.setRenewMarginSeconds(0);
    QVERIFY(send(smtp.port(), session).ok());
    const int refreshesBefore = stats().value(QStringLiteral("refreshes")).toInt();

    // The server no longer takes the first access token.
    QTest::qWait(TokenLifetimeSeconds * 1000 + 500);
    // The stored token has expired, so this send must refresh exactly once; the same folder makes
    // this the second message.
    const mv::Status again = send(smtp.port(), session);
    QVERIFY2(again.ok(), qPrintable(again.failure().messages().join(u'\n') +
                                    again.failure().details().join(u'\n')));
    QCOMPARE(stats().value(QStringLiteral("refreshes")).toInt(), refreshesBefore + 1);
    QVERIFY(QFile::exists(folder + QStringLiteral("/message-2.eml")));
}

void TestOAuth2SignIn::revokedRefreshTokenAsksToSignInAgain()
{
    const QString folder = m_folder.filePath(QStringLiteral("revoked"));
    PythonPeer smtp;
    QVERIFY(startSmtp(smtp, folder));
    const mv::Result<mv::OAuth2Tokens> tokens = signIn(provider());
    QVERIFY2(tokens.ok(), qPrintable(tokens.error()));

    // The user withdraws the access in the provider's account pages.
    QNetworkAccessManager manager;
    QNetworkRequest request(oauthUrl(QStringLiteral("/revoke")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> revoke(
        manager.post(request, "token=" + QUrl::toPercentEncoding(tokens->refreshToken)));
    QSignalSpy revoked(revoke.get(), &QNetworkReply::finished);
    QVERIFY(revoked.wait(10000));

    // A later run knows only the stored refresh token.
    mv::OAuth2Session session(provider(), tokens->refreshToken);
    // No tokens were set, so the session can get an access token only through the revoked refresh
    // token, which the server refuses.
    const mv::Status result = send(smtp.port(), session);
    QVERIFY(!result.ok());
    const QString expected = QStringLiteral(
        "The sign-in with Test Mail is no longer valid: it was withdrawn or has expired. Sign in "
        "with Test Mail again in the mail settings.");
    QCOMPARE(result.failure().messages(), QStringList{expected});
    // The failure happened before delivery, so no message was written.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/message-1.eml")));

    // Test connection says the same.
    mv::MailSettings settings;
    // testConnection builds its connection from these settings and gets its token from the same
    // session, so it must report the same text.
    settings.SMTPServer = QStringLiteral("127.0.0.1");
    settings.SMTPPort = smtp.port();
    settings.UserName = User;
    settings.SecureConnectionType = 0;
    RecordingObserver observer;
    const mv::Result<QString> test = mv::testConnection(
        settings, mv::TransportOptions{}, observer, [&session] { return session.accessToken(); });
    QVERIFY(!test.ok());
    QCOMPARE(test.error(), expected);
}

void TestOAuth2SignIn::wrongCodeVerifierIsRefused()
{
    mv::OAuth2SignIn signIn(provider());
    const mv::Result<QUrl> url = signIn.start(User);
    QVERIFY(url.ok());
    // The browser's redirect is not followed: the code is taken from it and offered with a
    // verifier of another sign-in.
    QNetworkAccessManager browser;
    QNetworkRequest request(*url);
    // The reply does not follow the redirect, so the sign-in's listener never receives the code,
    // and the code can be read from the Location header.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> page(browser.get(request));
    QSignalSpy done(page.get(), &QNetworkReply::finished);
    QVERIFY(done.wait(10000));
    const QUrl location = page->header(QNetworkRequest::LocationHeader).toUrl();
    const QString code = QUrlQuery(location).queryItemValue(QStringLiteral("code"));
    QVERIFY(!code.isEmpty());
    const QString redirectUri = location.adjusted(QUrl::RemoveQuery).toString();

    // A fresh makePkce gives a verifier unrelated to the challenge that start sent, so the token
    // endpoint must refuse the exchange.
    const mv::Result<mv::OAuth2Tokens> tokens = mv::requestTokens(
        provider(),
        mv::authorizationCodeForm(provider(), code, redirectUri, mv::makePkce().verifier), false);
    QVERIFY(!tokens.ok());
    QCOMPARE(tokens.error(), QStringLiteral("Test Mail refused the sign-in (invalid_grant): "
                                            "code_verifier does not match."));
    // The sign-in is still waiting for the browser; cancel ends that wait.
    signIn.cancel();
}

void TestOAuth2SignIn::providerErrorTextShownClean_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("expected");
    // The expected tail holds U+FFFD replacement characters and is the same for both endpoints, so
    // the check passes only if the provider's text reaches the user cleaned the same way on both
    // paths.
    const QString clean = QStringLiteral("Client \ufffd[31munknown\ufffd\ufffdPassword:\ufffd ");
    // Refused at the sign-in page: the browser brings the error back.
    QTest::newRow("authorization endpoint")
        << QStringLiteral("someone-else")
        << QStringLiteral("Test Mail refused the sign-in (unauthorized_client): ") + clean;
    // Refused when the code is exchanged.
    QTest::newRow("token endpoint")
        << QStringLiteral("mailvane-no-token")
        << QStringLiteral("Test Mail refused the sign-in (invalid_client): ") + clean;
}

void TestOAuth2SignIn::providerErrorTextShownClean()
{
    QFETCH(QString, clientId);
    QFETCH(QString, expected);
    const mv::Result<mv::OAuth2Tokens> tokens = signIn(provider(clientId));
    QVERIFY(!tokens.ok());
    QCOMPARE(tokens.error(), expected);
}

void TestOAuth2SignIn::answerWithAnotherStateIsRefused()
{
    mv::OAuth2SignIn signIn(provider());
    const mv::Result<QUrl> url = signIn.start(User);
    QVERIFY(url.ok());
    // The loopback address of the sign-in's listener, taken from the redirect_uri parameter of the
    // authorization URL.
    const QString redirectUri =
        QUrlQuery(*url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    QVERIFY(redirectUri.startsWith(QStringLiteral("http://127.0.0.1:")));
    QSignalSpy finished(&signIn, &mv::OAuth2SignIn::finished);
    // Another page of the browser sends a code of its own.
    QNetworkAccessManager browser;
    // The state does not match the one the sign-in sent, so the sign-in finishes with a failure
    // instead of exchanging the code.
    std::unique_ptr<QNetworkReply> page(browser.get(
        QNetworkRequest(QUrl(redirectUri + QStringLiteral("?code=stolen&state=forged")))));
    QVERIFY(finished.wait(10000));
    QVERIFY(!signIn.result().ok());
    QCOMPARE(signIn.result().error(),
             QStringLiteral("The browser returned an answer that does not belong to this "
                            "sign-in. Sign in again."));
}

void TestOAuth2SignIn::cancelEndsTheWait()
{
    mv::OAuth2SignIn signIn(provider());
    const mv::Result<QUrl> url = signIn.start(User);
    QVERIFY(url.ok());
    const QUrl redirect(
        QUrlQuery(*url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QSignalSpy finished(&signIn, &mv::OAuth2SignIn::finished);
    signIn.cancel();
    // Counted right away without waiting: cancel emits finished exactly once before it returns.
    QCOMPARE(finished.count(), 1);
    QVERIFY(signIn.wasCancelled());
    // Nothing listens any more.
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(redirect.port()));
    // The listener's port is closed, so the probe must not connect within 3 s.
    QVERIFY(!probe.waitForConnected(3000));
}

// A server that offers neither mechanism gets no logon at all (nor the token as a password).
void TestOAuth2SignIn::serverWithoutTokenLogonIsNotLoggedOnTo()
{
    const QString folder = m_folder.filePath(QStringLiteral("no-token-logon"));
    QDir().mkpath(folder);
    PythonPeer smtp;
    QString error;
    // Started without --oauth or --mechanism, unlike the servers of startSmtp.
    QVERIFY2(smtp.start(SmtpServer, {"--mode", "plain", "--folder", folder}, &error),
             qPrintable(error));
    mv::OAuth2Session session(provider(), QStringLiteral("unused"));
    // The token is valid for an hour, so the session hands it out as is and the refresh token
    // "unused" is never needed.
    session.setTokens(
        {QStringLiteral("some-token"), QString(), QDateTime::currentDateTimeUtc().addSecs(3600)});
    const mv::Status result = send(smtp.port(), session);
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().messages(),
             QStringList{QStringLiteral("127.0.0.1 takes no OAuth2 sign-in (XOAUTH2 "
                                        "or OAUTHBEARER), so the logon was not "
                                        "attempted.")});
    QVERIFY(!QFile::exists(folder + QStringLiteral("/message-1.eml")));
}

void TestOAuth2SignIn::refusedTokenAnswersTheErrorChallenge_data()
{
    QTest::addColumn<QString>("mechanism");
    QTest::newRow("XOAUTH2") << QStringLiteral("XOAUTH2");
    QTest::newRow("OAUTHBEARER") << QStringLiteral("OAUTHBEARER");
}

void TestOAuth2SignIn::refusedTokenAnswersTheErrorChallenge()
{
    QFETCH(QString, mechanism);
    const QString folder = m_folder.filePath(QStringLiteral("refused-") + mechanism);
    PythonPeer smtp;
    QVERIFY(startSmtp(smtp, folder, mechanism));
    // A token the provider never issued, valid as far as the client knows.
    mv::OAuth2Session session(provider(), QStringLiteral("unused"));
    // The expiry is an hour away, so the session sends the forged token without refreshing it, and
    // the SMTP server is the one to refuse it.
    session.setTokens(
        {QStringLiteral("forged-token"), QString(), QDateTime::currentDateTimeUtc().addSecs(3600)});
    const mv::Status result = send(smtp.port(), session);
    QVERIFY(!result.ok());
    // 535 after the answer to the challenge; a wrong answer would get 501, none a time-out.
    QCOMPARE(result.failure().messages(),
             QStringList{QStringLiteral("Invalid username or password.")});
}

// What a send of the composer logs on with: the stored sign-in of the profile's provider, with the
// client id of the setting when the profile has none.
void TestOAuth2SignIn::accountTokensFromTheStoredSignIn_data()
{
    QTest::addColumn<bool>("passwordsAccepted");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("outcome"); // "password", "sent" or the text shown
    QTest::newRow("server takes passwords, nobody signed in") << true << false << "password";
    QTest::newRow("server takes passwords, signed in") << true << true << "sent";
    QTest::newRow("no password taken, signed in") << false << true << "sent";
    QTest::newRow("no password taken, nobody signed in")
        << false << false
        << "Mailvane is not signed in with Test Mail. Sign in with Test Mail in the mail settings.";
}

void TestOAuth2SignIn::accountTokensFromTheStoredSignIn()
{
    QFETCH(bool, passwordsAccepted);
    QFETCH(bool, signedIn);
    QFETCH(QString, outcome);
    TempXdgHome home;
    const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
    mv::openPluginStore(*store);
    // The publisher's client id comes from the setting; the profile has none.
    mv::storeOAuth2ClientId(*store, QStringLiteral("Test"), QStringLiteral("mailvane-test"));
    // The profile has no client id, so a working send shows that the id from the setting is used.
    mv::OAuth2Provider profile = provider(QString());
    profile.passwordsAccepted = passwordsAccepted;
    if (signedIn) {
        // This sign-in uses "mailvane-test", the id stored in the setting, so the stored refresh
        // token can be renewed under that id.
        const mv::Result<mv::OAuth2Tokens> tokens = signIn(provider());
        QVERIFY2(tokens.ok(), qPrintable(tokens.error()));
        QVERIFY(
            mv::openSecretStore(*store)->write(profile.refreshTokenName(), tokens->refreshToken));
    }
    // Without a profile there is no token source.
    QVERIFY(!mv::accountAccessTokens(*store, std::nullopt));
    const mv::AccessTokenSource source = mv::accountAccessTokens(*store, profile);
    if (outcome == QLatin1String("password")) {
        // No token source means the send would log on with a password; the row ends before any
        // SMTP server is started.
        QVERIFY(!source);
        return;
    }
    QVERIFY(source);
    // One folder per row, for example "account-0-1" when passwords are refused and someone signed
    // in.
    const QString folder = m_folder.filePath(
        QStringLiteral("account-%1-%2").arg(int(passwordsAccepted)).arg(int(signedIn)));
    PythonPeer smtp;
    QVERIFY(startSmtp(smtp, folder));
    mv::SmtpTransport transport;
    transport.host = QStringLiteral("127.0.0.1");
    transport.port = smtp.port();
    transport.userName = User;
    transport.security = mv::SmtpSecurity::None;
    // The source holds only the stored refresh token, so a successful send must refresh through
    // the OAuth2 server first.
    transport.accessToken = source;
    RecordingObserver observer;
    const mv::Status result = mv::deliverMessage(transport, smallMessage(), observer);
    if (outcome == QLatin1String("sent")) {
        QVERIFY2(result.ok(), qPrintable(result.failure().messages().join(u'\n')));
    } else {
        // Passwords are refused and no refresh token is stored, so the send fails with the prompt
        // to sign in.
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().messages(), QStringList{outcome});
    }
}

// Unlike the MIME tests, this test needs an application object, which QTEST_MAIN creates for the
// network requests and signal waits.
QTEST_MAIN(TestOAuth2SignIn)
#include "tst_OAuth2SignIn.moc"
