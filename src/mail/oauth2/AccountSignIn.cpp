/*
 * Builds the access-token source a send logs on with: the provider's refresh token is read from
 * the secret store, and the returned callable either repeats a fixed failure or asks a shared
 * OAuth2Session for a token. The session captures the store by reference and writes a renewed
 * refresh token back under the same name, so the store must outlive the source.
 */
#include "mail/oauth2/AccountSignIn.h"

#include "mail/oauth2/OAuth2ClientId.h"
#include "mail/oauth2/OAuth2Session.h"
#include "mail/oauth2/OAuth2Text.h"
#include "settings/SecretStore.h"

#include <memory>

namespace mv {

AccessTokenSource accountAccessTokens(SettingsManager& store,
                                      const std::optional<OAuth2Provider>& provider)
{
    if (!provider)
        return {};
    OAuth2Provider signIn = *provider;
    try {
        signIn = withStoredClientId(store, signIn);
    } catch (...) {
        // An unreadable setting counts as none: the profile's client id, if any, is used.
    }
    const Result<QString> stored = openSecretStore(store)->read(signIn.refreshTokenName());
    // A store that cannot be read yields a source that returns that failure on every call.
    if (!stored)
        return [failure = stored.failure()]() -> Result<QString> { return failure; };
    if (stored.value().isEmpty()) {
        if (signIn.passwordsAccepted)
            return {};
        return [who = signIn.signInWith]() -> Result<QString> {
            return Failure{OAuth2Text::notSignedIn(who), QStringLiteral("no refresh token")};
        };
    }
    const QString name = signIn.refreshTokenName();
    auto session = std::make_shared<OAuth2Session>(
        signIn, stored.value(), [&store, name](const QString& token) {
            return openSecretStore(store)->write(name, token);
        });
    return [session] { return session->accessToken(); };
}

} // namespace mv
