/*
 * Builds the OAuth2 token requests, posts them and turns the answer into tokens or a Failure.
 * authorizationCodeForm or refreshForm give ordered fields, encodeForm percent-encodes them and
 * postTokenForm sends them. tokensOfReply takes a finished reply and hands its status and body to
 * tokensOfAnswer, which judges them. requestTokens runs the whole chain in a local event loop with
 * a time limit, owning the manager and deleting the reply itself.
 */
#include "mail/oauth2/TokenEndpoint.h"

#include "mail/oauth2/OAuth2Text.h"
#include "mail/smtp/PrintableText.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace mv {

namespace {

// The token endpoint's answer is small; anything larger is no answer of an OAuth2 server.
constexpr qint64 kLargestAnswer = 1024 * 1024;

void addClient(FormFields& fields, const OAuth2Provider& provider)
{
    fields.append({QStringLiteral("client_id"), provider.clientId});
    // An empty secret is left out, so a client without one sends only client_id.
    if (!provider.clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), provider.clientSecret});
}

} // namespace

FormFields authorizationCodeForm(const OAuth2Provider& provider, const QString& code,
                                 const QString& redirectUri, const QByteArray& codeVerifier)
{
    FormFields fields{{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                      {QStringLiteral("code"), code},
                      {QStringLiteral("redirect_uri"), redirectUri},
                      {QStringLiteral("code_verifier"), QString::fromLatin1(codeVerifier)}};
    addClient(fields, provider);
    return fields;
}

FormFields refreshForm(const OAuth2Provider& provider, const QString& refreshToken)
{
    FormFields fields{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                      {QStringLiteral("refresh_token"), refreshToken}};
    addClient(fields, provider);
    return fields;
}

QByteArray encodeForm(const FormFields& fields)
{
    QByteArray form;
    for (const auto& [name, value] : fields) {
        if (!form.isEmpty())
            form += '&';
        // Name and value are encoded separately, so '&' and '=' inside them cannot split a field;
        // e.g. ("a b", "x&y") gives a%20b=x%26y.
        form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return form;
}

QNetworkReply* postTokenForm(QNetworkAccessManager& manager, const OAuth2Provider& provider,
                             const FormFields& fields)
{
    QNetworkRequest request(provider.tokenEndpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json");
    // The token endpoint answers itself; a redirect would carry the form elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return manager.post(request, encodeForm(fields));
}

Result<OAuth2Tokens> tokensOfReply(const OAuth2Provider& provider, QNetworkReply& reply,
                                   bool refreshing, const QDateTime& requestedAt)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a positive HTTP status no HTTP answer arrived, so the reply's network error text is
    // the detail instead of a body.
    if (!status.isValid() || status.toInt() <= 0)
        return Failure{OAuth2Text::unreachable(provider.signInWith),
                       printableText(reply.errorString())};
    // Reads at most kLargestAnswer bytes, so an oversized body is cut off rather than read whole.
    return tokensOfAnswer(provider, status.toInt(), reply.read(kLargestAnswer), refreshing,
                          requestedAt);
}

Result<OAuth2Tokens> tokensOfAnswer(const OAuth2Provider& provider, int httpStatus,
                                    const QByteArray& body, bool refreshing,
                                    const QDateTime& requestedAt)
{
    const QString& who = provider.signInWith;
    if (httpStatus <= 0)
        return Failure{OAuth2Text::unreachable(who), QStringLiteral("no answer")};
    // A body that is not a JSON object gives an empty object: no error and no access token, so it
    // ends as an unreadable answer below.
    const QJsonObject answer = QJsonDocument::fromJson(body.left(kLargestAnswer)).object();
    const QString detail = QStringLiteral("HTTP %1 from %2")
                               .arg(httpStatus)
                               .arg(provider.tokenEndpoint.toDisplayString());

    // RFC 6749 5.2: a refusal names its error; its description is the provider's own words.
    const QString error = printableText(answer.value(QStringLiteral("error")).toString());
    if (!error.isEmpty()) {
        // Only a refresh reads invalid_grant as a dead refresh token; with an authorization code
        // it is an ordinary refusal showing the provider's description.
        if (refreshing && error == QLatin1String("invalid_grant"))
            return Failure{OAuth2Text::signInAgain(who), detail + QStringLiteral(": ") + error};
        const QString description =
            printableText(answer.value(QStringLiteral("error_description")).toString());
        return Failure{OAuth2Text::refused(who, error, description), detail};
    }

    OAuth2Tokens tokens;
    tokens.accessToken = answer.value(QStringLiteral("access_token")).toString();
    tokens.refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
    const QString type = answer.value(QStringLiteral("token_type")).toString();
    // Success needs all three: status exactly 200, a non-empty access token and a token_type of
    // "bearer" in any letter case; a 201 or another token type is unreadable.
    if (httpStatus != 200 || tokens.accessToken.isEmpty() ||
        type.compare(u"bearer", Qt::CaseInsensitive) != 0)
        return Failure{OAuth2Text::unreadableAnswer(who), detail};
    const QJsonValue lifetime = answer.value(QStringLiteral("expires_in"));
    // Some providers send the number as a string.
    const qint64 seconds =
        lifetime.isString() ? lifetime.toString().toLongLong() : lifetime.toInteger(-1);
    if (seconds > 0)
        tokens.expiresAt = requestedAt.toUTC().addSecs(seconds);
    return tokens;
}

Result<OAuth2Tokens> requestTokens(const OAuth2Provider& provider, const FormFields& fields,
                                   bool refreshing, int timeoutMs)
{
    QNetworkAccessManager manager;
    const QDateTime requestedAt = QDateTime::currentDateTimeUtc();
    QNetworkReply* reply = postTokenForm(manager, provider, fields);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    // Returns on whichever comes first, the reply's end or the timer; user input is held back so
    // no window acts meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) {
        // The unfinished reply is aborted and deleted here, before the local manager it belongs to
        // is destroyed.
        reply->abort();
        delete reply;
        return Failure{OAuth2Text::unreachable(provider.signInWith),
                       QStringLiteral("no answer from the token endpoint in time")};
    }
    Result<OAuth2Tokens> tokens = tokensOfReply(provider, *reply, refreshing, requestedAt);
    delete reply;
    return tokens;
}

} // namespace mv
