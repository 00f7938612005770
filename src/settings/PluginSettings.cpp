#include "settings/PluginSettings.h"

#include "settings/Crypto.h"
#include "platform/registry/Registry.h"

namespace mv {

namespace {

struct ParameterDefinition
{
    const char* Name;
    TRegistryType Type;
    Variant Default; // Empty: no default, nothing written on a first run
};

const std::vector<ParameterDefinition>& GeneralParameters()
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

const std::vector<ParameterDefinition>& DeliveryParameters()
{
    static const std::vector<ParameterDefinition> parameters = {
        {"ConnectTimeout", rtInteger, {}},
        {"ReplyTimeout", rtInteger, {}},
        {"ExtraCAFile", rtString, {}},
    };
    return parameters;
}

void SetUpPersonal(TAMApplParamItem& item, const QString& name, TRegistryType type)
{
    item.SetParameterName(name);
    item.SetParameterType(type);
    item.SetPersonalValue(true);
    item.SetCommonValue(false);
    item.SetLoadOnRequest(false);
    item.SetSaveOnChange(false);
    item.SetCaption(name);
}

void AddChildren(TAMApplParamItem& branch, const std::vector<ParameterDefinition>& definitions)
{
    for (const ParameterDefinition& definition : definitions) {
        TAMApplParamItem& item = branch.Parameters().Add();
        SetUpPersonal(item, QLatin1String(definition.Name), definition.Type);
        item.SetDefaultValue(definition.Default);
    }
}

QString ReadText(TAMSettingsManager& store, const char* path)
{
    return store.ReadParameter(QLatin1String(path), QString()).ToString();
}

QString NormalizedPath(const QString& path)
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

bool IsPasswordParameter(const QString& path)
{
    const QString normalized = NormalizedPath(path);
    return normalized == QLatin1String(param::Password) ||
           normalized == QLatin1String(param::SMTPPassword);
}

std::unique_ptr<TAMSettingsManager> CreatePluginSettingsManager()
{
    auto store = std::make_unique<TAMSettingsManager>();
    store->setObjectName(QStringLiteral("AMSettingsManager"));
    store->BeginLoading();
    store->SetCompanyName(QLatin1String(kCompanyName));
    store->SetProductName(QLatin1String(kProductName));
    store->SetVersion(QLatin1String(kProductVersion));
    store->SetReadOnRequest(false);
    store->SetCreateOnNoExist(false);

    TAMApplParamItem& general = store->Parameters().Add();
    SetUpPersonal(general, QStringLiteral("General"), rtBinaryData);
    AddChildren(general, GeneralParameters());

    // Loaded on request, so that opening the store leaves it alone: its key appears only when
    // one of its values is written, and a first run writes exactly what it always wrote.
    TAMApplParamItem& delivery = store->Parameters().Add();
    SetUpPersonal(delivery, QStringLiteral("Delivery"), rtBinaryData);
    delivery.SetLoadOnRequest(true);
    AddChildren(delivery, DeliveryParameters());
    store->SetActive(true);
    store->EndLoading();
    return store;
}

QString PassPhrase()
{
    // Read-only: every user needs it, while only administrators may change it.
    Registry machine(RegistryRoot::LocalMachine, RegistryAccess::Read);
    if (machine.OpenKey(QLatin1String(kPassPhraseKey), false) &&
        machine.ValueExists(QLatin1String(kPassPhraseValue))) {
        const QString phrase = machine.ReadString(QLatin1String(kPassPhraseValue));
        if (!phrase.isEmpty())
            return phrase;
    }
    return QLatin1String(kDefaultPassPhrase);
}

void ReadMailSettings(TAMSettingsManager& store, MailSettings& settings)
{
    settings.UserName = ReadText(store, param::UserName);
    settings.Password = ReadText(store, param::Password);
    if (!settings.Password.isEmpty())
        settings.Password = DecryptString(settings.Password, PassPhrase());
    settings.SMTPServer = ReadText(store, param::SMTPServer);
    settings.SMTPPort = store.ReadParameter(QLatin1String(param::SMTPPort), qint32(25)).ToInteger();
    settings.UseSpecSMTP =
        store.ReadParameter(QLatin1String(param::UseSpecSMTP), false).ToBoolean();
    settings.SecureConnectionType =
        store.ReadParameter(QLatin1String(param::SecureConnectionType), qint32(0)).ToInteger();
    settings.SMTPUserName = ReadText(store, param::SMTPUserName);
    settings.SMTPPassword = ReadText(store, param::SMTPPassword);
    settings.UseUsernameWithoutServer =
        store.ReadParameter(QLatin1String(param::UseUsernameWithoutServer), false).ToBoolean();
    if (!settings.SMTPPassword.isEmpty())
        settings.SMTPPassword = DecryptString(settings.SMTPPassword, PassPhrase());
    settings.FromName = ReadText(store, param::FromName);
}

void WritePassword(TAMSettingsManager& store, const QString& path, const QString& plainText)
{
    store.WriteParameter(path, EncryptString(plainText, PassPhrase()));
}

void WriteMailSettings(TAMSettingsManager& store, const MailSettings& settings)
{
    store.WriteParameter(QLatin1String(param::UserName), settings.UserName);
    WritePassword(store, QLatin1String(param::Password), settings.Password);
    store.WriteParameter(QLatin1String(param::UseUsernameWithoutServer),
                         settings.UseUsernameWithoutServer);
    store.WriteParameter(QLatin1String(param::FromName), settings.FromName);
    store.WriteParameter(QLatin1String(param::SMTPServer), settings.SMTPServer);
    store.WriteParameter(QLatin1String(param::SMTPPort), qint32(settings.SMTPPort));
    store.WriteParameter(QLatin1String(param::SecureConnectionType),
                         qint32(settings.SecureConnectionType));
    store.WriteParameter(QLatin1String(param::UseSpecSMTP), settings.UseSpecSMTP);
    store.WriteParameter(QLatin1String(param::SMTPUserName), settings.SMTPUserName);
    WritePassword(store, QLatin1String(param::SMTPPassword), settings.SMTPPassword);
}

} // namespace mv
