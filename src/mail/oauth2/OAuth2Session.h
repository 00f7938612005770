#pragma once

#include "mail/oauth2/OAuth2Provider.h"
#include "mail/oauth2/TokenEndpoint.h"
#include "platform/Result.h"

#include <QMutex>
#include <QString>

#include <functional>

namespace mv {

// The access tokens of one signed-in account, made from its refresh token. An access token is
// kept in memory only, and renewed with the refresh token when less than renewMarginSeconds of
// its life are left; a refresh token the provider hands out in exchange is given to
// keepRefreshToken (which stores it as a secret). accessToken() may be called from any thread; it
// waits for the provider in that thread.
class OAuth2Session
{
  public:
    using KeepRefreshToken = std::function<Status(const QString& refreshToken)>;

    OAuth2Session(OAuth2Provider provider, QString refreshToken,
                  KeepRefreshToken keepRefreshToken = {});

    // The tokens of a sign-in just made: its access token is used until it runs out.
    void setTokens(const OAuth2Tokens& tokens);
    void setRenewMarginSeconds(int seconds) { m_renewMarginSeconds = seconds; }

    // A valid access token, renewed when needed; a revoked or expired refresh token (or none)
    // fails with OAuth2Text::signInAgain.
    Result<QString> accessToken();
    // Forgets the access token, so that the next accessToken() renews it (after a server
    // refused it before its time).
    void dropAccessToken();

    const OAuth2Provider& provider() const { return m_provider; }

  private:
    OAuth2Provider m_provider;
    QString m_refreshToken;
    KeepRefreshToken m_keepRefreshToken;
    QString m_accessToken;
    QDateTime m_expiresAt;
    int m_renewMarginSeconds = 120;
    QMutex m_mutex;
};

} // namespace mv
