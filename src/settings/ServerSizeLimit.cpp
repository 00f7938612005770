/*
 * Reads and writes a server's remembered size limit as a decimal string under a per-server key
 * below the settings store's base key. keyOf builds that key for both functions, so a read and a
 * write for the same host and port always name the same key.
 */
#include "settings/ServerSizeLimit.h"

#include "platform/registry/Registry.h"
#include "settings/SettingsManager.h"

namespace mv {

namespace {

constexpr char kValueName[] = "SizeLimit";

std::optional<QString> keyOf(const SettingsManager& store, const QString& host, int port)
{
    // The host is trimmed and lower-cased, so " SMTP.Host " with port 587 maps to
    // "<base>\Servers\smtp.host:587"; an empty host, or one containing a backslash, gets no key.
    const QString name = host.trimmed().toLower();
    if (name.isEmpty() || name.contains(u'\\'))
        return std::nullopt;
    // When the store has not been opened yet, the base key is built from the company, product and
    // version the same way openStore builds it, so the limit lands under the same key either way.
    const QString base = !store.baseKey().isEmpty()
                             ? store.baseKey()
                             : QStringLiteral("\\Software\\%1\\%2\\%3")
                                   .arg(store.companyName(), store.productName(), store.version());
    return base + QStringLiteral("\\Servers\\%1:%2").arg(name).arg(port);
}

} // namespace

std::optional<qint64> storedServerSizeLimit(SettingsManager& store, const QString& host, int port)
{
    const std::optional<QString> key = keyOf(store, host, port);
    if (!key)
        return std::nullopt;
    Registry user(RegistryRoot::CurrentUser, RegistryAccess::Read);
    if (!user.openKey(*key, false) || !user.valueExists(QLatin1String(kValueName)))
        return std::nullopt;
    bool ok = false;
    const qint64 limit = user.readString(QLatin1String(kValueName)).trimmed().toLongLong(&ok);
    // Text that is not a whole number, or a negative number, counts as no stored limit.
    if (!ok || limit < 0)
        return std::nullopt;
    return limit;
}

void storeServerSizeLimit(SettingsManager& store, const QString& host, int port, qint64 limit)
{
    const std::optional<QString> key = keyOf(store, host, port);
    if (!key || limit < 0)
        return;
    // Reading first means an unchanged limit never opens the key for writing; comparing the
    // optional with a value is true only when it holds that value.
    if (storedServerSizeLimit(store, host, port) == limit)
        return;
    Registry user(RegistryRoot::CurrentUser, RegistryAccess::AllAccess);
    user.openKey(*key, true);
    user.writeString(QLatin1String(kValueName), QString::number(limit));
}

} // namespace mv
