/*
 * Describes the plug-in's settings tree and moves mail settings between the tree and the
 * composer's MailSettings. createPluginSettingsManager builds three per-user branches from static
 * definition tables between beginLoading and endLoading. Passwords travel two ways:
 * readMailSettings and writeMailSettings keep them in the tree in cipher form under the phrase
 * from passPhrase, while readStoredPasswords and writePassword go through a SecretStore and throw
 * SecretStoreError on failure. integerRange and isPasswordParameter compare a path only after
 * normalizing it the way the store splits paths.
 */
#include "settings/PluginSettings.h"

#include "platform/WipeSecret.h"

#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/SecretStore.h"

#include <limits>
#include <utility>

namespace mv {

namespace {

struct ParameterDefinition
{
    const char* name;
    ParameterType type;
    Variant defaultValue; // Empty: no default, nothing written on a first run
};

const std::vector<ParameterDefinition>& generalParameters()
{
    // Built once on the first call and kept for the program's life; the order of the entries is
    // the order of the children in the branch.
    static const std::vector<ParameterDefinition> parameters = {
        {"ResizeWidth", rtInteger, {}},
        {"ResizeHeight", rtInteger, {}},
        {"ResizeQuality", rtInteger, {}},
        {"Asis", rtBoolean, true},
        {"UserName", rtString, {}},
        {"Password", rtString, {}},
        {"SMTPServer", rtString, {}},
        {"SMTPPort", rtInteger, {}},
        {"SecureConnectionType", rtInteger, qint32(0)},
        {"SMTPUserName", rtString, {}},
        {"SMTPPassword", rtString, {}},
        {"UseSpecSMTP", rtBoolean, false},
        {"FromName", rtString, {}},
        {"UseUsernameWithoutServer", rtBoolean, false},
        {"KeepLocation", rtBoolean, {}},
    };
    return parameters;
}

const std::vector<ParameterDefinition>& deliveryParameters()
{
    static const std::vector<ParameterDefinition> parameters = {
        {"ConnectTimeout", rtInteger, {}},
        {"ReplyTimeout", rtInteger, {}},
        {"ExtraCAFile", rtString, {}},
        {"AllowPlainTextLogon", rtBoolean, {}},
    };
    return parameters;
}

const std::vector<ParameterDefinition>& windowParameters()
{
    static const std::vector<ParameterDefinition> parameters = {
        {"Geometry", rtString, {}},
    };
    return parameters;
}

void setUpPersonal(ParameterItem& item, const QString& name, ParameterType type)
{
    item.setParameterName(name);
    item.setParameterType(type);
    // Personal true with common false puts the parameter in the per-user store; a top-level item
    // has no parent to limit the true.
    item.setPersonalValue(true);
    item.setCommonValue(false);
    item.setLoadOnRequest(false);
    item.setSaveOnChange(false);
    item.setCaption(name);
}

// The branch must already be set up, because each added child starts with the branch's flags and
// its personal true holds only under a personal branch.
void addChildren(ParameterItem& branch, const std::vector<ParameterDefinition>& definitions)
{
    for (const ParameterDefinition& definition : definitions) {
        ParameterItem& item = branch.parameters().add();
        setUpPersonal(item, QLatin1String(definition.name), definition.type);
        item.setDefaultValue(definition.defaultValue);
    }
}

QString readText(SettingsManager& store, const char* path)
{
    return store.readParameter(QLatin1String(path), QString()).toString();
}

// The cipher-text form, as older versions wrote it.
void writeStoredPassword(SettingsManager& store, const char* path, const QString& plainText)
{
    // Encrypts afresh on each call, giving one character per UTF-8 byte of the password; an empty
    // password is stored as empty text.
    store.writeParameter(QLatin1String(path), encryptString(plainText, passPhrase()));
}

// A path as the store resolves it, so that "General. Password" is recognised as well.
QString normalizedPath(const QString& path)
{
    // The path is split into elements and rejoined with '.', so two spellings that the store
    // treats as one path compare equal here.
    return SettingsManager::pathElements(path).join(QLatin1Char('.'));
}

} // namespace

std::optional<IntegerRange> integerRange(const QString& path)
{
    // The largest qint32 serves as the upper bound for the timeouts, so any positive stored value
    // passes.
    constexpr qint32 kLargest = std::numeric_limits<qint32>::max();
    static const std::pair<const char*, IntegerRange> ranges[] = {
        {param::kResizeWidth, {1, 65535, "a width from 1 to 65535 pixels"}},
        {param::kResizeHeight, {1, 65535, "a height from 1 to 65535 pixels"}},
        {param::kResizeQuality, {0, 10, "a quality from 0 to 10"}},
        {param::kSMTPPort, {1, 65535, "a port number from 1 to 65535"}},
        {param::kSecureConnectionType,
         {0, 3, "0 (none), 1 (TLS if available), 2 (TLS) or 3 (SSL)"}},
        {param::kConnectTimeout, {1, kLargest, "a number of seconds above 0"}},
        {param::kReplyTimeout, {1, kLargest, "a number of seconds above 0"}},
    };
    // A linear scan of the seven entries; an unknown path gives nullopt, so no range applies to
    // it.
    const QString normalized = normalizedPath(path);
    for (const auto& [name, range] : ranges) {
        if (normalized == QLatin1String(name))
            return range;
    }
    return std::nullopt;
}

bool isPasswordParameter(const QString& path)
{
    const QString normalized = normalizedPath(path);
    return normalized == QLatin1String(param::kPassword) ||
           normalized == QLatin1String(param::kSMTPPassword);
}

std::unique_ptr<SettingsManager> createPluginSettingsManager()
{
    auto store = std::make_unique<SettingsManager>();
    store->setObjectName(QStringLiteral("AMSettingsManager"));
    store->beginLoading();
    store->setCompanyName(QLatin1String(kCompanyName));
    store->setProductName(QLatin1String(kProductName));
    store->setVersion(QLatin1String(kProductVersion));
    store->setReadOnRequest(false);
    store->setCreateOnNoExist(false);

    ParameterItem& general = store->parameters().add();
    setUpPersonal(general, QStringLiteral("General"), rtBinaryData);
    addChildren(general, generalParameters());

    // Loaded on request, so that opening the store leaves it alone: its key appears only when
    // one of its values is written, and a first run writes exactly what it always wrote.
    ParameterItem& delivery = store->parameters().add();
    setUpPersonal(delivery, QStringLiteral("Delivery"), rtBinaryData);
    delivery.setLoadOnRequest(true);
    addChildren(delivery, deliveryParameters());

    // The composer's last size, place and state, also loaded on request and first written when a
    // composer closes.
    ParameterItem& window = store->parameters().add();
    setUpPersonal(window, QStringLiteral("Window"), rtBinaryData);
    window.setLoadOnRequest(true);
    addChildren(window, windowParameters());
    store->setActive(true);
    store->endLoading();
    return store;
}

void openPluginStore(SettingsManager& store)
{
    store.openStore();
}

QString passPhrase()
{
    // Read-only: every user needs it, while only administrators may change it.
    Registry machine(RegistryRoot::LocalMachine, RegistryAccess::Read);
    // Falls back to the built-in phrase when the machine key or value is missing or the stored
    // phrase is empty, so an empty stored phrase is never used.
    if (machine.openKey(QLatin1String(kPassPhraseKey), false) &&
        machine.valueExists(QLatin1String(kPassPhraseValue))) {
        const QString phrase = machine.readString(QLatin1String(kPassPhraseValue));
        if (!phrase.isEmpty())
            return phrase;
    }
    return QLatin1String(kDefaultPassPhrase);
}

void readMailSettings(SettingsManager& store, MailSettings& settings)
{
    settings.UserName = readText(store, param::kUserName);
    settings.Password = readText(store, param::kPassword);
    // Only a non-empty stored password is decrypted; an empty one stays empty, which matches the
    // empty cipher text that an empty password produces.
    if (!settings.Password.isEmpty())
        settings.Password = decryptString(settings.Password, passPhrase());
    settings.SMTPServer = readText(store, param::kSMTPServer);
    // 25 is the fallback for a port that is not stored; the general table gives SMTPPort no
    // default, so a first run stores none.
    settings.SMTPPort =
        store.readParameter(QLatin1String(param::kSMTPPort), qint32(25)).toInteger();
    settings.UseSpecSMTP =
        store.readParameter(QLatin1String(param::kUseSpecSMTP), false).toBoolean();
    settings.SecureConnectionType =
        store.readParameter(QLatin1String(param::kSecureConnectionType), qint32(0)).toInteger();
    settings.SMTPUserName = readText(store, param::kSMTPUserName);
    settings.SMTPPassword = readText(store, param::kSMTPPassword);
    settings.UseUsernameWithoutServer =
        store.readParameter(QLatin1String(param::kUseUsernameWithoutServer), false).toBoolean();
    // The pass phrase is looked up afresh for each password, so each decryption reads the machine
    // key again.
    if (!settings.SMTPPassword.isEmpty())
        settings.SMTPPassword = decryptString(settings.SMTPPassword, passPhrase());
    settings.FromName = readText(store, param::kFromName);
}

namespace {

QString readSecret(SecretStore& secrets, const char* path)
{
    Result<QString> secret = secrets.read(QLatin1String(path));
    // A failed read becomes an exception carrying the store's error text; on success the string is
    // moved out of the result.
    if (!secret)
        throw SecretStoreError(secret.error().toStdString());
    return std::move(secret.value());
}

} // namespace

void readStoredPasswords(SettingsManager& store, MailSettings& settings)
{
    // Wiping first clears the old plain texts even if a read below throws; in that case a password
    // read before the throw stays in settings.
    forgetPasswords(settings);
    const std::unique_ptr<SecretStore> secrets = openSecretStore(store);
    settings.Password = readSecret(*secrets, param::kPassword);
    settings.SMTPPassword = readSecret(*secrets, param::kSMTPPassword);
}

void forgetPasswords(MailSettings& settings)
{
    wipeSecret(settings.Password);
    wipeSecret(settings.SMTPPassword);
}

void writePassword(SettingsManager& store, const QString& path, const QString& plainText)
{
    const std::unique_ptr<SecretStore> secrets = openSecretStore(store);
    // A failed write throws SecretStoreError with the store's text; a successful write returns
    // nothing.
    if (const Status written = secrets->write(path, plainText); !written)
        throw SecretStoreError(written.error().toStdString());
}

QString logonPasswordParameter(const MailSettings& settings)
{
    // With UseSpecSMTP the logon uses the SMTP account, so its password is the one to keep;
    // otherwise the account password is.
    return QLatin1String(settings.UseSpecSMTP ? param::kSMTPPassword : param::kPassword);
}

void keepLogonPasswordInKeyring(SettingsManager& store, const MailSettings& settings,
                                const QString& usedPassword)
{
    try {
        // Nothing to report: the password keeps working where it is.
        (void)moveStoredSecretToKeyring(store, logonPasswordParameter(settings), usedPassword);
    } catch (const std::exception&) {
    }
}

void writeMailSettings(SettingsManager& store, const MailSettings& settings)
{
    store.writeParameter(QLatin1String(param::kUserName), settings.UserName);
    // Both passwords are written in cipher form into the tree through writeStoredPassword, not
    // through the SecretStore that writePassword uses.
    writeStoredPassword(store, param::kPassword, settings.Password);
    store.writeParameter(QLatin1String(param::kUseUsernameWithoutServer),
                         settings.UseUsernameWithoutServer);
    store.writeParameter(QLatin1String(param::kFromName), settings.FromName);
    store.writeParameter(QLatin1String(param::kSMTPServer), settings.SMTPServer);
    store.writeParameter(QLatin1String(param::kSMTPPort), qint32(settings.SMTPPort));
    store.writeParameter(QLatin1String(param::kSecureConnectionType),
                         qint32(settings.SecureConnectionType));
    store.writeParameter(QLatin1String(param::kUseSpecSMTP), settings.UseSpecSMTP);
    store.writeParameter(QLatin1String(param::kSMTPUserName), settings.SMTPUserName);
    writeStoredPassword(store, param::kSMTPPassword, settings.SMTPPassword);
}

} // namespace mv
