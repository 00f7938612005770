#pragma once

#include "mail/oauth2/OAuth2Provider.h"
#include "mail/smtp/SmtpTransport.h"

#include <optional>

namespace mv {

class SettingsManager;

// What a send logs on with when the account's server signs in with OAuth2 (provider, from its
// profile): the access tokens of the sign-in stored for it (refresh token in the SecretStore,
// client id from the setting or the profile); a renewed refresh token replaces the stored one.
// Empty, so that the password logs on, without a provider, and when the server still takes
// passwords and nobody signed in. A server that takes no password without a stored sign-in
// gets a source that fails with OAuth2Text::notSignedIn. Called in the thread that prepares the
// send; the source itself runs in the delivery's thread while the store is otherwise left alone.
AccessTokenSource accountAccessTokens(SettingsManager& store,
                                      const std::optional<OAuth2Provider>& provider);

} // namespace mv
