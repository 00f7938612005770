/*
 * Keeps a tree of typed parameters in step with the settings database through two registry
 * accessors, one for the machine's hive and one for the user's, which rootFor picks for each
 * parameter. openStore builds the base key, fills the shell-folder lists and walks the tree once
 * with loadBranch. After that, readParameter and writeParameter turn a dotted path into a key
 * path, a value name and an item. Each operation opens a key on the shared accessor and closes it
 * on the way out through KeyCloser, so no key stays open between calls.
 */
#include "settings/SettingsManager.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/ShellFolders.h"
#include "settings/ExpandEnvironmentText.h"
#include "settings/SameVariant.h"
#include "settings/SettingsError.h"
#include "settings/StoredForm.h"

#include <QCoreApplication>

namespace mv {

namespace {

// Closes the accessor's key when an operation ends, also by an error.
class KeyCloser
{
  public:
    explicit KeyCloser(Registry& registry) : m_registry(registry) {}
    ~KeyCloser() { m_registry.closeKey(); }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

  private:
    Registry& m_registry;
};

} // namespace

SettingsManager::SettingsManager(QObject* parent)
    : QObject(parent), m_parameters(std::make_unique<ParameterList>(this)),
      m_machine(std::make_unique<Registry>(RegistryRoot::LocalMachine, RegistryAccess::AllAccess)),
      m_user(std::make_unique<Registry>(RegistryRoot::CurrentUser, RegistryAccess::AllAccess))
{
}

SettingsManager::~SettingsManager()
{
    // Releases whatever key either accessor still holds before the accessors are destroyed.
    m_machine->closeKey();
    m_user->closeKey();
}

void SettingsManager::setParameters(const ParameterList& parameters)
{
    m_parameters->assign(&parameters);
}

void SettingsManager::setActive(bool value)
{
    // While loading, only the flag is recorded, so the name properties can all be set first; the
    // store is then opened only by a later setActive(true) or openStore call.
    m_active = value;
    if (value && !m_loading)
        openStore();
}

void SettingsManager::openStore()
{
    // With read on request set, both folder lists are left as they are.
    if (!m_readOnRequest) {
        readShellFolders(*m_machine, commonShellFolderNames(), m_commonFolders);
        readShellFolders(*m_user, personalShellFolderNames(), m_personalFolders);
    }
    // Company "Co", product "App" and the default version give "\Software\Co\App\0.01".
    m_baseKey =
        QStringLiteral("\\Software\\%1\\%2\\%3").arg(m_companyName, m_productName, m_version);
    loadBranch(m_baseKey, *m_parameters);
}

void SettingsManager::readShellFolders(Registry& registry, const QStringList& names,
                                       QStringList& into)
{
    KeyCloser closer(registry);
    // Where the key cannot be opened (no right to write the machine's hive), every entry stays
    // empty and no error is raised.
    const bool open = registry.openKey(QLatin1String(kShellFoldersKey), false);
    for (const QString& name : names) {
        // Every name appends exactly one entry, which is empty when the value is missing or the
        // key did not open, so positions follow the order of names.
        QString folder;
        if (open && registry.valueExists(name))
            folder = registry.readString(name);
        into << expandEnvironmentText(folder);
    }
}

Registry* SettingsManager::rootFor(const ParameterItem& item) const
{
    // The machine-wide flag is checked first, so an item marked both common and personal lives in
    // the machine's hive; an item marked neither has no accessor and is stored nowhere.
    if (item.commonValue())
        return m_machine.get();
    if (item.personalValue())
        return m_user.get();
    return nullptr;
}

void SettingsManager::loadBranch(const QString& keyPath, ParameterList& params)
{
    for (int i = 0; i < params.count(); ++i) {
        ParameterItem& item = params.items(i);
        Registry* registry = rootFor(item);
        // A parameter loaded on request (with its children) is read from the database when it
        // is asked for: opening the store neither creates its key nor writes its default.
        if (!registry || item.loadOnRequest())
            continue;
        {
            // The key is closed before recursing, so the child level can open its own subkey on
            // the same accessor.
            KeyCloser closer(*registry);
            // Not tested: writing a missing default into a key that could not be opened fails
            // with the registry's own error.
            registry->openKey(keyPath, true);
            if (registry->valueExists(item.parameterName())) {
                // A stored value wins over the default. A missing value is replaced by the default
                // in both the database and currentValue, while an item with neither keeps its
                // currentValue.
                item.setCurrentValue(
                    readStoredForm(*registry, item.parameterName(), item.parameterType()));
            } else if (!item.defaultValue().isEmpty()) {
                writeStoredForm(*registry, item.parameterName(), item.parameterType(),
                                item.defaultValue());
                item.setCurrentValue(item.defaultValue());
            }
        }
        // Children live in a subkey named after their parent; an item skipped above never gets
        // here, so its whole subtree is passed over too.
        if (item.parameters().count() > 0)
            loadBranch(keyPath + QLatin1Char('\\') + item.parameterName(), item.parameters());
    }
}

std::optional<SettingsManager::Target> SettingsManager::tryResolve(const QString& path) const
{
    const QStringList elements = pathElements(path);
    // A path with no usable element, such as an empty one or one made only of dots and blanks,
    // names nothing.
    if (elements.isEmpty())
        return std::nullopt;
    Target target;
    target.keyPath = m_baseKey;
    const ParameterList* level = m_parameters.get();
    // "General.UserName" gives the key path "<base>\General", the value name "UserName" and the
    // UserName item: only elements before the last extend the key path, and each element must name
    // an item on its own level.
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const int index = level->indexOf(elements[i]);
        if (index < 0)
            return std::nullopt;
        target.item = &level->items(index);
        if (i + 1 < elements.size()) {
            target.keyPath += QLatin1Char('\\') + elements[i];
            level = &target.item->parameters();
        }
    }
    target.valueName = elements.last();
    return target;
}

SettingsManager::Target SettingsManager::resolve(const QString& path) const
{
    std::optional<Target> target = tryResolve(path);
    // The collection's own index error, as a lookup of a missing name (index -1) raises it.
    if (!target)
        throw SettingsError(
            QCoreApplication::translate("mv::SettingsManager", "List index out of bounds (%1)")
                .arg(-1)
                .toStdString());
    return *target;
}

QStringList SettingsManager::pathElements(const QString& path)
{
    QStringList elements;
    // Only leading blanks are dropped: " General. .UserName" splits into " General", " " and
    // "UserName" and yields "General" and "UserName".
    for (const QString& element : path.split(QLatin1Char('.'))) {
        qsizetype blanks = 0;
        while (blanks < element.size() && element.at(blanks) == QLatin1Char(' '))
            ++blanks;
        if (blanks < element.size())
            elements << element.mid(blanks);
    }
    return elements;
}

bool SettingsManager::hasParameter(const QString& path) const
{
    return tryResolve(path).has_value();
}

ParameterItem& SettingsManager::findParameter(const QString& path) const
{
    return *resolve(path).item;
}

Variant SettingsManager::readParameter(const QString& path)
{
    const Target target = resolve(path);
    Variant result = Variant::null();
    // The default is taken first, so it stands when the value is missing, the key does not open,
    // or the parameter is binary data, whose stored value this method never returns.
    if (!target.item->defaultValue().isEmpty())
        result = target.item->defaultValue();
    Registry* registry = rootFor(*target.item);
    if (!registry)
        return result;
    // Closes any key left open on the shared accessor before opening the target's.
    registry->closeKey();
    KeyCloser closer(*registry);
    if (registry->openKey(target.keyPath, false) && registry->valueExists(target.valueName) &&
        target.item->parameterType() != rtBinaryData)
        result = readStoredForm(*registry, target.valueName, target.item->parameterType());
    return result;
}

Variant SettingsManager::readParameter(const QString& path, const Variant& fallback)
{
    const Variant result = readParameter(path);
    // Both a Null result (nothing stored and no default) and an Empty one give way to fallback.
    return result.isNull() || result.isEmpty() ? fallback : result;
}

void SettingsManager::writeParameter(const QString& path, const Variant& value)
{
    const Target target = resolve(path);
    // The comparison is made with the in-memory currentValue, not the database, so writing the
    // value already held touches no database.
    if (sameVariant(target.item->currentValue(), value))
        return;
    Registry* registry = rootFor(*target.item);
    if (!registry)
        return;
    registry->closeKey();
    KeyCloser closer(*registry);
    // A key that cannot be opened is an error here: passing over it would report a setting as
    // saved that was not.
    if (!registry->openKey(target.keyPath, true))
        throw RegistryError(
            QCoreApplication::translate("mv::SettingsManager", "Failed to set data for '%1'")
                .arg(target.valueName)
                .toStdString());
    writeStoredForm(*registry, target.valueName, target.item->parameterType(), value);
    // currentValue changes only after writeStoredForm returns, so a write that throws leaves it as
    // it was.
    target.item->setCurrentValue(value);
}

} // namespace mv
