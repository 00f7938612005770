/*
 * Drives one authorization-code sign-in: start() checks the client id, opens the loopback listener
 * and builds the authorization URL with a fresh PKCE pair and random state; the listener's
 * answered signal reaches browserAnswered, which checks the state and posts the code to the token
 * endpoint; tokenReplyFinished turns the reply into tokens. finish() closes the listener, clears
 * the PKCE pair and sets m_finished; m_reply tracks a token request in flight so cancel() and the
 * destructor can abort it.
 */
#include "mail/oauth2/OAuth2SignIn.h"

#include "mail/oauth2/OAuth2Text.h"
#include "mail/smtp/PrintableText.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace mv {

OAuth2SignIn::OAuth2SignIn(OAuth2Provider provider, QObject* parent)
    : QObject(parent), m_provider(std::move(provider)), m_network(new QNetworkAccessManager(this)),
      m_result(Failure{})
{
    connect(&m_redirect, &LoopbackRedirect::answered, this, &OAuth2SignIn::browserAnswered);
}

OAuth2SignIn::~OAuth2SignIn()
{
    // Aborting finishes the reply at once; nothing may reach a sign-in that is going away.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

Result<QUrl> OAuth2SignIn::start(const QString& loginHint)
{
    if (m_provider.clientId.isEmpty())
        return Failure{OAuth2Text::noClientId(m_provider.signInWith),
                       QStringLiteral("%1 is not set").arg(m_provider.clientIdSetting())};
    // Listening comes before the reset below, so a failed listen leaves the previous result and
    // flags unchanged.
    if (const Status listening = m_redirect.listen(); !listening)
        return listening.failure();
    m_finished = false;
    m_cancelled = false;
    m_result = Failure{};
    m_pkce = makePkce();
    m_state = randomUrlSafeText(16);

    FormFields fields{{QStringLiteral("response_type"), QStringLiteral("code")},
                      {QStringLiteral("client_id"), m_provider.clientId},
                      {QStringLiteral("redirect_uri"), m_redirect.redirectUri()},
                      {QStringLiteral("scope"), m_provider.scopes.join(u' ')},
                      {QStringLiteral("state"), QString::fromLatin1(m_state)},
                      {QStringLiteral("code_challenge"), QString::fromLatin1(m_pkce.challenge)},
                      {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}};
    if (!loginHint.isEmpty())
        fields.append({QStringLiteral("login_hint"), loginHint});
    QUrl url = m_provider.authorizationEndpoint;
    // A query the endpoint already has is kept in front of the new fields, joined by "&".
    const QByteArray existing = url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray query =
        existing.isEmpty() ? encodeForm(fields) : existing + '&' + encodeForm(fields);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

void OAuth2SignIn::cancel()
{
    if (m_finished)
        return;
    m_cancelled = true;
    // Disconnected before the abort, so the reply's finished signal cannot reach
    // tokenReplyFinished after the cancel.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // The empty failure together with wasCancelled() tells a cancel apart from a failed sign-in.
    finish(Failure{});
}

void OAuth2SignIn::browserAnswered(const QUrlQuery& query)
{
    // An answer during the token request or after finish() is ignored.
    if (m_finished || m_reply)
        return;
    const auto value = [&query](const char* name) {
        return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    // RFC 6749 10.12: an answer that does not carry our state was not asked for by us.
    if (value("state") != QString::fromLatin1(m_state)) {
        finish(Failure{OAuth2Text::wrongState(), QStringLiteral("state does not match")});
        return;
    }
    if (query.hasQueryItem(QStringLiteral("error"))) {
        finish(Failure{OAuth2Text::refused(m_provider.signInWith, printableText(value("error")),
                                           printableText(value("error_description"))),
                       QStringLiteral("error at the authorization endpoint")});
        return;
    }
    // The time of the request is handed to tokensOfReply together with the reply.
    m_requestedAt = QDateTime::currentDateTimeUtc();
    m_reply = postTokenForm(*m_network, m_provider,
                            authorizationCodeForm(m_provider, value("code"),
                                                  m_redirect.redirectUri(), m_pkce.verifier));
    connect(m_reply, &QNetworkReply::finished, this, &OAuth2SignIn::tokenReplyFinished);
}

void OAuth2SignIn::tokenReplyFinished()
{
    // m_reply is cleared before finish() so that a later cancel() or the destructor does not touch
    // a reply already queued for deletion.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    finish(tokensOfReply(m_provider, *reply, false, m_requestedAt));
}

void OAuth2SignIn::finish(Result<OAuth2Tokens> result)
{
    m_redirect.close();
    m_pkce = {};
    m_result = std::move(result);
    m_finished = true;
    emit finished();
}

} // namespace mv
