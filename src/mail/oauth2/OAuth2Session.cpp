/*
 * Hands out access tokens under one mutex, so concurrent callers never renew at once: a cached
 * token is returned until its expiry less the margin, otherwise the refresh token goes to the
 * token endpoint and the answer replaces the cache. A changed refresh token is passed to the keep
 * callback; setTokens fills the cache from a fresh sign-in and dropAccessToken forces the next
 * call to renew.
 */
#include "mail/oauth2/OAuth2Session.h"

#include "mail/oauth2/OAuth2Text.h"

#include <QMutexLocker>

namespace mv {

OAuth2Session::OAuth2Session(OAuth2Provider provider, QString refreshToken,
                             KeepRefreshToken keepRefreshToken)
    : m_provider(std::move(provider)), m_refreshToken(std::move(refreshToken)),
      m_keepRefreshToken(std::move(keepRefreshToken))
{
}

void OAuth2Session::setTokens(const OAuth2Tokens& tokens)
{
    const QMutexLocker lock(&m_mutex);
    m_accessToken = tokens.accessToken;
    m_expiresAt = tokens.expiresAt;
    if (!tokens.refreshToken.isEmpty())
        m_refreshToken = tokens.refreshToken;
}

void OAuth2Session::dropAccessToken()
{
    const QMutexLocker lock(&m_mutex);
    m_accessToken.clear();
}

Result<QString> OAuth2Session::accessToken()
{
    const QMutexLocker lock(&m_mutex);
    // A token without a stated lifetime is used once: nothing says how long it lasts.
    const QDateTime renewAt = m_expiresAt.addSecs(-m_renewMarginSeconds);
    if (!m_accessToken.isEmpty() && m_expiresAt.isValid() &&
        QDateTime::currentDateTimeUtc() < renewAt)
        return m_accessToken;
    // Cleared first so that a failed renewal leaves no old token behind.
    m_accessToken.clear();
    if (m_refreshToken.isEmpty())
        return Failure{OAuth2Text::signInAgain(m_provider.signInWith),
                       QStringLiteral("no refresh token for %1").arg(m_provider.name)};
    if (m_provider.clientId.isEmpty())
        return Failure{OAuth2Text::noClientId(m_provider.signInWith),
                       QStringLiteral("%1 is not set").arg(m_provider.clientIdSetting())};

    const Result<OAuth2Tokens> renewed =
        requestTokens(m_provider, refreshForm(m_provider, m_refreshToken), true);
    if (!renewed)
        return renewed.failure();
    m_accessToken = renewed->accessToken;
    m_expiresAt = renewed->expiresAt;
    // RFC 6749 6: a new refresh token replaces the old one, which may no longer work.
    if (!renewed->refreshToken.isEmpty() && renewed->refreshToken != m_refreshToken) {
        m_refreshToken = renewed->refreshToken;
        if (m_keepRefreshToken) {
            // If keeping fails, that failure is returned, but the new tokens stay cached in
            // memory.
            if (const Status kept = m_keepRefreshToken(m_refreshToken); !kept)
                return kept.failure();
        }
    }
    return m_accessToken;
}

} // namespace mv
