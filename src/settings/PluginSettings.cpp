#include "settings/PluginSettings.h"

#include "platform/registry/Registry.h"
#include "settings/Crypto.h"

namespace mv {

namespace {

struct ParameterDefinition
{
    const char* Name;
    TRegistryType Type;
    Variant Default; // Empty: no default, nothing written on a first run
};

const std::vector<ParameterDefinition>& generalParameters()
{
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

void setUpPersonal(TAMApplParamItem& item, const QString& name, TRegistryType type)
{
    item.setParameterName(name);
    item.setParameterType(type);
    item.setPersonalValue(true);
    item.setCommonValue(false);
    item.setLoadOnRequest(false);
    item.setSaveOnChange(false);
    item.setCaption(name);
}

void addChildren(TAMApplParamItem& branch, const std::vector<ParameterDefinition>& definitions)
{
    for (const ParameterDefinition& definition : definitions) {
        TAMApplParamItem& item = branch.parameters().add();
        setUpPersonal(item, QLatin1String(definition.Name), definition.Type);
        item.setDefaultValue(definition.Default);
    }
}

QString readText(TAMSettingsManager& store, const char* path)
{
    return store.readParameter(QLatin1String(path), QString()).toString();
}

QString normalizedPath(const QString& path)
{
    QStringList elements;
    for (const QString& element : path.split(QLatin1Char('.'))) {
        const QString trimmed = element.trimmed();
        if (!trimmed.isEmpty())
            elements << trimmed;
    }
    return elements.join(QLatin1Char('.'));
}

} // namespace

bool isPasswordParameter(const QString& path)
{
    const QString normalized = normalizedPath(path);
    return normalized == QLatin1String(param::Password) ||
           normalized == QLatin1String(param::SMTPPassword);
}

std::unique_ptr<TAMSettingsManager> createPluginSettingsManager()
{
    auto store = std::make_unique<TAMSettingsManager>();
    store->setObjectName(QStringLiteral("AMSettingsManager"));
    store->beginLoading();
    store->setCompanyName(QLatin1String(kCompanyName));
    store->setProductName(QLatin1String(kProductName));
    store->setVersion(QLatin1String(kProductVersion));
    store->setReadOnRequest(false);
    store->setCreateOnNoExist(false);

    TAMApplParamItem& general = store->parameters().add();
    setUpPersonal(general, QStringLiteral("General"), rtBinaryData);
    addChildren(general, generalParameters());

    // Loaded on request, so that opening the store leaves it alone: its key appears only when
    // one of its values is written, and a first run writes exactly what it always wrote.
    TAMApplParamItem& delivery = store->parameters().add();
    setUpPersonal(delivery, QStringLiteral("Delivery"), rtBinaryData);
    delivery.setLoadOnRequest(true);
    addChildren(delivery, deliveryParameters());
    store->setActive(true);
    store->endLoading();
    return store;
}

QString passPhrase()
{
    // Read-only: every user needs it, while only administrators may change it.
    Registry machine(RegistryRoot::LocalMachine, RegistryAccess::Read);
    if (machine.openKey(QLatin1String(kPassPhraseKey), false) &&
        machine.valueExists(QLatin1String(kPassPhraseValue))) {
        const QString phrase = machine.readString(QLatin1String(kPassPhraseValue));
        if (!phrase.isEmpty())
            return phrase;
    }
    return QLatin1String(kDefaultPassPhrase);
}

void readMailSettings(TAMSettingsManager& store, MailSettings& settings)
{
    settings.UserName = readText(store, param::UserName);
    settings.Password = readText(store, param::Password);
    if (!settings.Password.isEmpty())
        settings.Password = decryptString(settings.Password, passPhrase());
    settings.SMTPServer = readText(store, param::SMTPServer);
    settings.SMTPPort = store.readParameter(QLatin1String(param::SMTPPort), qint32(25)).toInteger();
    settings.UseSpecSMTP =
        store.readParameter(QLatin1String(param::UseSpecSMTP), false).toBoolean();
    settings.SecureConnectionType =
        store.readParameter(QLatin1String(param::SecureConnectionType), qint32(0)).toInteger();
    settings.SMTPUserName = readText(store, param::SMTPUserName);
    settings.SMTPPassword = readText(store, param::SMTPPassword);
    settings.UseUsernameWithoutServer =
        store.readParameter(QLatin1String(param::UseUsernameWithoutServer), false).toBoolean();
    if (!settings.SMTPPassword.isEmpty())
        settings.SMTPPassword = decryptString(settings.SMTPPassword, passPhrase());
    settings.FromName = readText(store, param::FromName);
}

void writePassword(TAMSettingsManager& store, const QString& path, const QString& plainText)
{
    store.writeParameter(path, encryptString(plainText, passPhrase()));
}

void writeMailSettings(TAMSettingsManager& store, const MailSettings& settings)
{
    store.writeParameter(QLatin1String(param::UserName), settings.UserName);
    writePassword(store, QLatin1String(param::Password), settings.Password);
    store.writeParameter(QLatin1String(param::UseUsernameWithoutServer),
                         settings.UseUsernameWithoutServer);
    store.writeParameter(QLatin1String(param::FromName), settings.FromName);
    store.writeParameter(QLatin1String(param::SMTPServer), settings.SMTPServer);
    store.writeParameter(QLatin1String(param::SMTPPort), qint32(settings.SMTPPort));
    store.writeParameter(QLatin1String(param::SecureConnectionType),
                         qint32(settings.SecureConnectionType));
    store.writeParameter(QLatin1String(param::UseSpecSMTP), settings.UseSpecSMTP);
    store.writeParameter(QLatin1String(param::SMTPUserName), settings.SMTPUserName);
    writePassword(store, QLatin1String(param::SMTPPassword), settings.SMTPPassword);
}

} // namespace mv
