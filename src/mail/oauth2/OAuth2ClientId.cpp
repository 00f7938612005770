/*
 * Keeps a provider's client id as plain text in the current user's registry, in the key
 * "OAuth2\<provider>" under the settings store's base key, or under one built from its company,
 * product and version when that is empty. Reading opens the key read-only without creating it,
 * writing opens it with full access and creates it; withStoredClientId lets a non-empty stored id
 * override the profile's.
 */
#include "mail/oauth2/OAuth2ClientId.h"

#include "platform/registry/Registry.h"
#include "settings/SettingsManager.h"

#include <QRegularExpression>

namespace mv {

namespace {

constexpr char kValueName[] = "ClientId";

QString keyOf(const SettingsManager& store, const QString& providerName)
{
    const QString base = !store.baseKey().isEmpty()
                             ? store.baseKey()
                             : QStringLiteral("\\Software\\%1\\%2\\%3")
                                   .arg(store.companyName(), store.productName(), store.version());
    return base + QStringLiteral("\\OAuth2\\") + providerName;
}

} // namespace

QString storedOAuth2ClientId(SettingsManager& store, const QString& providerName)
{
    Registry user(RegistryRoot::CurrentUser, RegistryAccess::Read);
    if (!user.openKey(keyOf(store, providerName), false) ||
        !user.valueExists(QLatin1String(kValueName)))
        return {};
    return user.readString(QLatin1String(kValueName)).trimmed();
}

void storeOAuth2ClientId(SettingsManager& store, const QString& providerName,
                         const QString& clientId)
{
    Registry user(RegistryRoot::CurrentUser, RegistryAccess::AllAccess);
    user.openKey(keyOf(store, providerName), true);
    user.writeString(QLatin1String(kValueName), clientId.trimmed());
}

OAuth2Provider withStoredClientId(SettingsManager& store, OAuth2Provider provider)
{
    if (const QString stored = storedOAuth2ClientId(store, provider.name); !stored.isEmpty())
        provider.clientId = stored;
    return provider;
}

bool isOAuth2ClientIdPath(const QString& path, QString* providerName)
{
    // Example: " OAuth2.Google.ClientId " matches after trimming and gives "Google"; a name
    // holding a dot or dash does not match.
    static const QRegularExpression pattern(QStringLiteral("^OAuth2\\.([A-Za-z0-9]+)\\.ClientId$"));
    const QRegularExpressionMatch match = pattern.match(path.trimmed());
    if (!match.hasMatch())
        return false;
    if (providerName)
        *providerName = match.captured(1);
    return true;
}

} // namespace mv
