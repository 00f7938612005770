#pragma once

#include "mail/oauth2/OAuth2Provider.h"

#include <QString>

namespace mv {

class SettingsManager;

// The client id registered for Mailvane with a provider is the publisher's to give: a profile
// may carry it, and the setting OAuth2.<name>.ClientId (mailvane-config set) gives or replaces
// it. The setting lives beside the store's parameters, at the place its path names (the key
// "<base key>\OAuth2\<name>", value "ClientId"), as plain text: a client id of an installed
// program is no secret.
//
// Errors: the store's registry errors are thrown (RegistryError), as the store's own are.
QString storedOAuth2ClientId(SettingsManager& store, const QString& providerName);
void storeOAuth2ClientId(SettingsManager& store, const QString& providerName,
                         const QString& clientId);
// The provider with the setting's client id when one is set, else as the profile gave it.
OAuth2Provider withStoredClientId(SettingsManager& store, OAuth2Provider provider);
// Whether path is "OAuth2.<name>.ClientId" (name of letters and digits); *providerName is set.
bool isOAuth2ClientIdPath(const QString& path, QString* providerName);

} // namespace mv
