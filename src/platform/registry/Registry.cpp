#include "platform/registry/Registry.h"

#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryHive.h"
#include "platform/registry/ShellFolders.h"
#include "platform/registry/XdgDirs.h"

#include <QtEndian>

#include <cstring>

namespace mv {

namespace {

QStringList SplitKeyPath(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool IsShellFoldersKey(const QStringList& elements)
{
    const QStringList shellFolders = SplitKeyPath(QLatin1String(kShellFoldersKey));
    if (elements.size() != shellFolders.size())
        return false;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements[i].compare(shellFolders[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

[[noreturn]] void Throw(const char* format, const QString& name)
{
    throw RegistryError(QString::fromLatin1(format).arg(name).toStdString());
}

QByteArray StringData(const QString& value)
{
    QByteArray data = value.toUtf8();
    data.append('\0');
    return data;
}

QByteArray LittleEndian64(quint64 value)
{
    QByteArray data(8, Qt::Uninitialized);
    qToLittleEndian(value, data.data());
    return data;
}

} // namespace

Registry::Registry(RegistryRoot root, RegistryAccess access) : m_root(root), m_access(access) {}

Registry::~Registry() = default;

QString Registry::HiveFile(RegistryRoot root)
{
    if (root == RegistryRoot::LocalMachine)
        return XdgFirstConfigDir() + QStringLiteral("/mailvane/machine-registry.db");
    return XdgConfigHome() + QStringLiteral("/mailvane/user-registry.db");
}

void Registry::SetRoot(RegistryRoot root)
{
    CloseKey();
    if (root != m_root)
        m_hive.reset();
    m_root = root;
}

bool Registry::MayOpen() const
{
    const QString file = HiveFile(m_root);
    const RegistryHive::Probe probe = RegistryHive::ProbeFile(file);
    const bool full = m_access == RegistryAccess::AllAccess;
    if (m_root == RegistryRoot::CurrentUser) {
        // The user's own settings must be usable: silently working without them would hide
        // every stored setting behind its default.
        if (probe.Exists && (!probe.Readable || (full && !probe.Writable)))
            throw RegistryError(
                QStringLiteral("The settings database '%1' cannot be opened: permission denied")
                    .arg(file)
                    .toStdString());
        return true;
    }
    if (probe.Exists)
        return probe.Readable && (!full || probe.Writable);
    return !full || probe.Creatable;
}

RegistryHive* Registry::Hive(bool create)
{
    const QString file = HiveFile(m_root);
    if (m_hive && m_hive->File() != file)
        m_hive.reset(); // the environment now names another file
    if (!m_hive) {
        const bool readOnly =
            m_access == RegistryAccess::Read && m_root == RegistryRoot::LocalMachine;
        m_hive = RegistryHive::Open(file, m_root, create, readOnly);
    }
    return m_hive.get();
}

bool Registry::OpenKey(const QString& path, bool canCreate)
{
    CloseKey();
    if (!MayOpen())
        return false;
    const QStringList elements = SplitKeyPath(path);
    if (IsShellFoldersKey(elements)) {
        m_keyOpen = true;
        m_shellFolders = true;
        m_keyPath = QLatin1String(kShellFoldersKey);
        return true;
    }
    if (canCreate && m_access != RegistryAccess::AllAccess)
        return false;
    RegistryHive* hive = Hive(canCreate);
    if (!hive)
        return false;
    const std::optional<qint64> id =
        canCreate ? hive->CreateKey(elements) : hive->FindKey(elements);
    if (!id)
        return false;
    m_keyOpen = true;
    m_keyId = *id;
    m_keyPath = elements.join(QLatin1Char('\\'));
    return true;
}

void Registry::CloseKey()
{
    m_keyOpen = false;
    m_shellFolders = false;
    m_keyId = 0;
    m_keyPath.clear();
}

bool Registry::HasOpenKey() const
{
    return m_keyOpen;
}

QString Registry::CurrentPath() const
{
    return m_keyPath;
}

bool Registry::KeyExists(const QString& path)
{
    const QStringList elements = SplitKeyPath(path);
    if (IsShellFoldersKey(elements))
        return true;
    if (!MayOpen())
        return false;
    RegistryHive* hive = Hive(false);
    return hive && hive->FindKey(elements).has_value();
}

std::optional<RegistryValue> Registry::ReadValue(const QString& name) const
{
    if (!m_keyOpen)
        return std::nullopt;
    if (m_shellFolders) {
        const std::optional<QString> folder = ShellFolderValue(m_root, name);
        if (!folder)
            return std::nullopt;
        return RegistryValue{RegType::String, StringData(*folder)};
    }
    return m_hive->ReadValue(m_keyId, name);
}

bool Registry::ValueExists(const QString& name) const
{
    return ReadValue(name).has_value();
}

void Registry::WriteValue(const QString& name, const RegistryValue& value)
{
    if (!m_keyOpen || m_shellFolders || m_access != RegistryAccess::AllAccess ||
        !m_hive->WriteValue(m_keyId, name, value))
        Throw("Failed to set data for '%1'", name);
}

RegistryValue Registry::ReadTyped(const QString& name) const
{
    std::optional<RegistryValue> value = ReadValue(name);
    if (!value)
        Throw("Failed to get data for '%1'", name);
    return *value;
}

QString Registry::ReadString(const QString& name) const
{
    const RegistryValue value = ReadTyped(name);
    if (value.Type != RegType::String && value.Type != RegType::ExpandString)
        Throw("Invalid data type for '%1'", name);
    // The stored form ends with one NUL; zero characters before it belong to the text.
    qsizetype size = value.Data.size();
    if (size > 0 && value.Data.at(size - 1) == '\0')
        --size;
    return QString::fromUtf8(value.Data.constData(), size);
}

qint32 Registry::ReadInteger(const QString& name) const
{
    const RegistryValue value = ReadTyped(name);
    if (value.Type != RegType::DWord || value.Data.size() != 4)
        Throw("Invalid data type for '%1'", name);
    return qFromLittleEndian<qint32>(value.Data.constData());
}

bool Registry::ReadBool(const QString& name) const
{
    return ReadInteger(name) != 0;
}

qint64 Registry::ReadCurrency(const QString& name) const
{
    const RegistryValue value = ReadTyped(name);
    if (value.Type != RegType::Binary || value.Data.size() != 8)
        Throw("Invalid data type for '%1'", name);
    return qFromLittleEndian<qint64>(value.Data.constData());
}

double Registry::ReadFloat(const QString& name) const
{
    const quint64 bits = quint64(ReadCurrency(name));
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

QByteArray Registry::ReadBinaryData(const QString& name) const
{
    const RegistryValue value = ReadTyped(name);
    if (value.Type != RegType::Binary)
        Throw("Invalid data type for '%1'", name);
    return value.Data;
}

void Registry::WriteString(const QString& name, const QString& value)
{
    WriteValue(name, {RegType::String, StringData(value)});
}

void Registry::WriteExpandString(const QString& name, const QString& value)
{
    WriteValue(name, {RegType::ExpandString, StringData(value)});
}

void Registry::WriteInteger(const QString& name, qint32 value)
{
    QByteArray data(4, Qt::Uninitialized);
    qToLittleEndian(value, data.data());
    WriteValue(name, {RegType::DWord, data});
}

void Registry::WriteBool(const QString& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void Registry::WriteCurrency(const QString& name, qint64 value)
{
    WriteValue(name, {RegType::Binary, LittleEndian64(quint64(value))});
}

void Registry::WriteFloat(const QString& name, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteValue(name, {RegType::Binary, LittleEndian64(bits)});
}

void Registry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    WriteValue(name, {RegType::Binary, value});
}

} // namespace mv
