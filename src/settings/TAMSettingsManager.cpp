/*
 * Keeps the parameter tree in the registry under one base key, with one accessor for the machine's
 * hive and one for the user's. Opening the store reads the shell folder lists, builds the base key
 * and walks the tree, loading stored values or writing defaults. Dotted paths resolve to an item,
 * the key of its parent chain and a value name. Reads and writes then use the accessor chosen by
 * the item's flags, and KeyCloser closes its key on every exit.
 */
#include "settings/TAMSettingsManager.h"

#include "settings/ExpandEnvironmentText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "settings/SameVariant.h"
#include "settings/SettingsError.h"
#include "platform/registry/ShellFolders.h"
#include "settings/StoredForm.h"

namespace mv {

namespace {

// Closes the accessor's key when an operation ends, also by an error.
class KeyCloser
{
  public:
    explicit KeyCloser(Registry& registry) : m_registry(registry) {}
    ~KeyCloser() { m_registry.CloseKey(); }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

  private:
    Registry& m_registry;
};

// Splits on dots, strips leading spaces and drops empty or all-blank elements: " Window.
// Size..Width " gives Window, Size and "Width " with its trailing space kept.
QStringList SplitParameterPath(const QString& path)
{
    QStringList elements;
    for (const QString& element : path.split(QLatin1Char('.'))) {
        qsizetype blanks = 0;
        while (blanks < element.size() && element.at(blanks) == QLatin1Char(' '))
            ++blanks;
        if (blanks < element.size())
            elements << element.mid(blanks);
    }
    return elements;
}

} // namespace

TAMSettingsManager::TAMSettingsManager(QObject* parent)
    : QObject(parent), m_parameters(std::make_unique<TAMApplParams>(this)),
      m_machine(std::make_unique<Registry>(RegistryRoot::LocalMachine, RegistryAccess::AllAccess)),
      m_user(std::make_unique<Registry>(RegistryRoot::CurrentUser, RegistryAccess::AllAccess))
{
}

TAMSettingsManager::~TAMSettingsManager()
{
    m_machine->CloseKey();
    m_user->CloseKey();
}

void TAMSettingsManager::SetParameters(const TAMApplParams& parameters)
{
    m_parameters->Assign(&parameters);
}

void TAMSettingsManager::SetActive(bool value)
{
    m_active = value;
    // The store opens only on true and only while m_loading is false.
    if (value && !m_loading)
        OpenStore();
}

void TAMSettingsManager::OpenStore()
{
    if (!m_readOnRequest) {
        ReadShellFolders(*m_machine, CommonShellFolderNames(), m_commonFolders);
        ReadShellFolders(*m_user, PersonalShellFolderNames(), m_personalFolders);
    }
    // With company A, product B and version 1 the base key is \Software\A\B\1.
    m_baseKey =
        QStringLiteral("\\Software\\%1\\%2\\%3").arg(m_companyName, m_productName, m_version);
    LoadBranch(m_baseKey, *m_parameters);
}

void TAMSettingsManager::ReadShellFolders(Registry& registry, const QStringList& names,
                                          QStringList& into)
{
    KeyCloser closer(registry);
    // Where the key cannot be opened (no right to write the machine's hive), every entry stays
    // empty and no error is raised.
    const bool open = registry.OpenKey(QLatin1String(kShellFoldersKey), false);
    for (const QString& name : names) {
        QString folder;
        if (open && registry.ValueExists(name))
            folder = registry.ReadString(name);
        into << ExpandEnvironmentText(folder);
    }
}

Registry* TAMSettingsManager::RootFor(const TAMApplParamItem& item) const
{
    // CommonValue wins when both flags are set; with neither, null tells callers the parameter is
    // not stored.
    if (item.CommonValue())
        return m_machine.get();
    if (item.PersonalValue())
        return m_user.get();
    return nullptr;
}

void TAMSettingsManager::LoadBranch(const QString& keyPath, TAMApplParams& params)
{
    for (int i = 0; i < params.Count(); ++i) {
        TAMApplParamItem& item = params.Items(i);
        // An unstored parameter is passed over together with its subtree.
        Registry* registry = RootFor(item);
        // A parameter loaded on request (with its children) is read from the database when it
        // is asked for: opening the store neither creates its key nor writes its default.
        if (!registry || item.LoadOnRequest())
            continue;
        {
            // The block closes the key before recursing, as the children may use the same accessor
            // and open their own key.
            KeyCloser closer(*registry);
            // Not tested: writing a missing default into a key that could not be opened fails
            // with the registry's own error.
            registry->OpenKey(keyPath, true);
            // A stored value wins over the default; with neither, the current value is left as it
            // was.
            if (registry->ValueExists(item.ParameterName())) {
                item.SetCurrentValue(
                    ReadStoredForm(*registry, item.ParameterName(), item.ParameterType()));
            } else if (!item.DefaultValue().IsEmpty()) {
                WriteStoredForm(*registry, item.ParameterName(), item.ParameterType(),
                                item.DefaultValue());
                item.SetCurrentValue(item.DefaultValue());
            }
        }
        if (item.Parameters().Count() > 0)
            LoadBranch(keyPath + QLatin1Char('\\') + item.ParameterName(), item.Parameters());
    }
}

// Each element is looked up by exact name at its level, and an unknown name gives index -1, so
// Items throws the same error as an empty path. For example, Window.Width yields the base key plus
// \Window, the Width item and the value name Width.
TAMSettingsManager::Target TAMSettingsManager::Resolve(const QString& path) const
{
    const QStringList elements = SplitParameterPath(path);
    if (elements.isEmpty())
        throw SettingsError("List index out of bounds (-1)");
    Target target;
    target.KeyPath = m_baseKey;
    const TAMApplParams* level = m_parameters.get();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        target.Item = &level->Items(level->IndexOf(elements[i]));
        if (i + 1 < elements.size()) {
            target.KeyPath += QLatin1Char('\\') + elements[i];
            level = &target.Item->Parameters();
        }
    }
    target.ValueName = elements.last();
    return target;
}

TAMApplParamItem& TAMSettingsManager::FindParameter(const QString& path) const
{
    return *Resolve(path).Item;
}

Variant TAMSettingsManager::ReadParameter(const QString& path)
{
    const Target target = Resolve(path);
    // The result starts as Null, becomes the default if there is one, and a stored value overrides
    // both.
    Variant result = Variant::Null();
    if (!target.Item->DefaultValue().IsEmpty())
        result = target.Item->DefaultValue();
    Registry* registry = RootFor(*target.Item);
    if (!registry)
        return result;
    registry->CloseKey();
    KeyCloser closer(*registry);
    // The key is opened without creating it; a missing key or value, or a binary parameter, leaves
    // the default or Null.
    if (registry->OpenKey(target.KeyPath, false) && registry->ValueExists(target.ValueName) &&
        target.Item->ParameterType() != rtBinaryData)
        result = ReadStoredForm(*registry, target.ValueName, target.Item->ParameterType());
    return result;
}

Variant TAMSettingsManager::ReadParameter(const QString& path, const Variant& fallback)
{
    const Variant result = ReadParameter(path);
    // The fallback replaces a Null or Empty result, such as that of a parameter with no stored
    // value and no default.
    return result.IsNull() || result.IsEmpty() ? fallback : result;
}

void TAMSettingsManager::WriteParameter(const QString& path, const Variant& value)
{
    const Target target = Resolve(path);
    // A value that SameVariant judges equal to the current one is not written, and the key is not
    // opened.
    if (SameVariant(target.Item->CurrentValue(), value))
        return;
    Registry* registry = RootFor(*target.Item);
    if (!registry)
        return;
    registry->CloseKey();
    KeyCloser closer(*registry);
    // A key that cannot be opened is an error here: passing over it would report a setting as
    // saved that was not.
    if (!registry->OpenKey(target.KeyPath, true))
        throw RegistryError(
            QStringLiteral("Failed to set data for '%1'").arg(target.ValueName).toStdString());
    WriteStoredForm(*registry, target.ValueName, target.Item->ParameterType(), value);
    // Updated only after WriteStoredForm returns, so a conversion or registry error leaves the old
    // current value.
    target.Item->SetCurrentValue(value);
}

} // namespace mv
