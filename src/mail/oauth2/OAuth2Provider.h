#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace mv {

// How to sign in with a provider: what a server profile's "oauth2" element says, with the client
// id taken from the profile or from the setting OAuth2.<name>.ClientId.
struct OAuth2Provider
{
    QString name;       // names the settings and secrets: "OAuth2.<name>.RefreshToken"
    QString signInWith; // the provider as the user knows it: "Sign in with <signInWith>"
    QUrl authorizationEndpoint;
    QUrl tokenEndpoint;
    QStringList scopes;
    QString clientId;              // empty: none registered, no sign-in possible
    QString clientSecret;          // only for providers that want one from installed programs
    bool passwordsAccepted = true; // false: the server takes no password, only the sign-in

    // Where the secret of this provider's sign-in is kept (SecretStore).
    QString refreshTokenName() const { return QStringLiteral("OAuth2.%1.RefreshToken").arg(name); }
    QString clientIdSetting() const { return QStringLiteral("OAuth2.%1.ClientId").arg(name); }
};

} // namespace mv
