#pragma once

#include "mail/oauth2/OAuth2Provider.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace mv {

// What the token endpoint handed out. The refresh token is empty when the provider kept the one
// the client had (a refresh need not replace it).
struct OAuth2Tokens
{
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt; // UTC; invalid when the provider gave no lifetime
};

// The fields of a form, in order, before percent-encoding.
using FormFields = QList<QPair<QString, QString>>;

// RFC 6749 4.1.3 with RFC 7636's code_verifier.
FormFields authorizationCodeForm(const OAuth2Provider& provider, const QString& code,
                                 const QString& redirectUri, const QByteArray& codeVerifier);
// RFC 6749 6.
FormFields refreshForm(const OAuth2Provider& provider, const QString& refreshToken);
// application/x-www-form-urlencoded (also the query of the authorization URL).
QByteArray encodeForm(const FormFields& fields);

// Starts the POST to the provider's token endpoint; the reply belongs to the manager.
QNetworkReply* postTokenForm(QNetworkAccessManager& manager, const OAuth2Provider& provider,
                             const FormFields& fields);

// What a finished reply of the token endpoint means. A refusal shows the provider's error code
// and description (control characters replaced); when refreshing, "invalid_grant" (the refresh
// token was revoked or has expired) is OAuth2Text::signInAgain instead. requestedAt is when the
// request left, from which the access token's lifetime counts.
Result<OAuth2Tokens> tokensOfReply(const OAuth2Provider& provider, QNetworkReply& reply,
                                   bool refreshing, const QDateTime& requestedAt);

// The same for an answer already read: the HTTP status (0: no answer at all) and the body.
Result<OAuth2Tokens> tokensOfAnswer(const OAuth2Provider& provider, int httpStatus,
                                    const QByteArray& body, bool refreshing,
                                    const QDateTime& requestedAt);

// The POST and its answer, waited for in the calling thread (any thread; it runs a local event
// loop). Gives up after timeoutMs.
Result<OAuth2Tokens> requestTokens(const OAuth2Provider& provider, const FormFields& fields,
                                   bool refreshing, int timeoutMs = 60000);

} // namespace mv
