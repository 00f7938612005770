/*
 * Reads and writes typed settings values in a database file chosen by the root, through a hive
 * that is opened lazily and kept until the root or the file changes. openKey() must succeed before
 * values are read or written; closeKey() and every new openKey() drop the current key. The
 * shell-folders key is answered by shellFolderValue() instead of the database and cannot be
 * written. Values are byte arrays: strings as UTF-8 with one NUL, integers as 4 little-endian
 * bytes, and 64-bit numbers and doubles as 8 little-endian binary bytes.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryHive.h"
#include "platform/registry/ShellFolders.h"
#include "platform/registry/XdgDirs.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstring>

namespace mv {

namespace {

QStringList splitKeyPath(const QString& path)
{
    // Empty parts are dropped, so "\Software\\A\" gives [Software, A], and openKey() stores the
    // path normalised as "Software\A".
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool isShellFoldersKey(const QStringList& elements)
{
    // Compared element by element without regard to case, after the same splitting, so doubled or
    // outer backslashes still match.
    const QStringList shellFolders = splitKeyPath(QLatin1String(kShellFoldersKey));
    if (elements.size() != shellFolders.size())
        return false;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements[i].compare(shellFolders[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// `format` is marked for translation where it is given; %1 is the value's name.
[[noreturn]] void throwError(const char* format, const QString& name)
{
    // The text is looked up at run time under the "mv::Registry" context; callers mark the literal
    // with QT_TRANSLATE_NOOP so that it is extracted for translation.
    throw RegistryError(
        QCoreApplication::translate("mv::Registry", format).arg(name).toStdString());
}

QByteArray stringData(const QString& value)
{
    QByteArray data = value.toUtf8();
    // The terminating NUL is stored with the text; readString() removes exactly one.
    data.append('\0');
    return data;
}

QByteArray littleEndian64(quint64 value)
{
    QByteArray data(8, Qt::Uninitialized);
    qToLittleEndian(value, data.data());
    return data;
}

} // namespace

Registry::Registry(RegistryRoot root, RegistryAccess access) : m_root(root), m_access(access) {}

Registry::~Registry() = default;

QString Registry::hiveFile(RegistryRoot root)
{
    if (root == RegistryRoot::LocalMachine)
        return xdgFirstConfigDir() + QStringLiteral("/mailvane/machine-registry.db");
    return xdgConfigHome() + QStringLiteral("/mailvane/user-registry.db");
}

void Registry::setRoot(RegistryRoot root)
{
    // An open key belongs to the old root, so it is always closed; the hive is dropped only when
    // the root really changes.
    closeKey();
    if (root != m_root)
        m_hive.reset();
    m_root = root;
}

bool Registry::mayOpen() const
{
    const QString file = hiveFile(m_root);
    const RegistryHive::Probe probe = RegistryHive::probeFile(file);
    const bool full = m_access == RegistryAccess::AllAccess;
    // For the user's root a missing file is accepted, but an existing file that cannot be read, or
    // cannot be written under full access, is thrown as an error rather than reported as false.
    if (m_root == RegistryRoot::CurrentUser) {
        // The user's own settings must be usable: silently working without them would hide
        // every stored setting behind its default.
        if (probe.exists && (!probe.readable || (full && !probe.writable)))
            throw RegistryError(
                QCoreApplication::translate(
                    "mv::Registry",
                    "The settings database '%1' cannot be opened: permission denied")
                    .arg(file)
                    .toStdString());
        return true;
    }
    // For the machine root, problems only make the open fail: an existing file must be readable,
    // and also writable for full access; a missing file is fine for reading but must be creatable
    // for full access.
    if (probe.exists)
        return probe.readable && (!full || probe.writable);
    return !full || probe.creatable;
}

RegistryHive* Registry::openHive(bool create)
{
    const QString file = hiveFile(m_root);
    if (m_hive && m_hive->file() != file)
        m_hive.reset(); // the environment now names another file
    if (!m_hive) {
        // Only reading the machine root opens the file read-only; the user's database is opened
        // writable even for Read access.
        const bool readOnly =
            m_access == RegistryAccess::Read && m_root == RegistryRoot::LocalMachine;
        m_hive = RegistryHive::open(file, m_root, create, readOnly);
    }
    return m_hive.get();
}

bool Registry::openKey(const QString& path, bool canCreate)
{
    // Closed first, so a failed open leaves no key open.
    closeKey();
    if (!mayOpen())
        return false;
    const QStringList elements = splitKeyPath(path);
    // Served without touching the database, so this key opens even when creation is asked for
    // without full access.
    if (isShellFoldersKey(elements)) {
        m_keyOpen = true;
        m_shellFolders = true;
        m_keyPath = QLatin1String(kShellFoldersKey);
        return true;
    }
    if (canCreate && m_access != RegistryAccess::AllAccess)
        return false;
    RegistryHive* hive = openHive(canCreate);
    if (!hive)
        return false;
    const std::optional<qint64> id =
        canCreate ? hive->createKey(elements) : hive->findKey(elements);
    if (!id)
        return false;
    m_keyOpen = true;
    m_keyId = *id;
    m_keyPath = elements.join(QLatin1Char('\\'));
    return true;
}

void Registry::closeKey()
{
    m_keyOpen = false;
    m_shellFolders = false;
    m_keyId = 0;
    m_keyPath.clear();
}

bool Registry::hasOpenKey() const
{
    return m_keyOpen;
}

QString Registry::currentPath() const
{
    return m_keyPath;
}

bool Registry::keyExists(const QString& path)
{
    const QStringList elements = splitKeyPath(path);
    if (isShellFoldersKey(elements))
        return true;
    if (!mayOpen())
        return false;
    RegistryHive* hive = openHive(false);
    return hive && hive->findKey(elements).has_value();
}

std::optional<RegistryValue> Registry::readValue(const QString& name) const
{
    if (!m_keyOpen)
        return std::nullopt;
    if (m_shellFolders) {
        const std::optional<QString> folder = shellFolderValue(m_root, name);
        if (!folder)
            return std::nullopt;
        return RegistryValue{RegType::kString, stringData(*folder)};
    }
    return m_hive->readValue(m_keyId, name);
}

bool Registry::valueExists(const QString& name) const
{
    return readValue(name).has_value();
}

void Registry::writeValue(const QString& name, const RegistryValue& value)
{
    if (!m_keyOpen || m_shellFolders || m_access != RegistryAccess::AllAccess ||
        !m_hive->writeValue(m_keyId, name, value))
        throwError(QT_TRANSLATE_NOOP("mv::Registry", "Failed to set data for '%1'"), name);
}

RegistryValue Registry::readTyped(const QString& name) const
{
    std::optional<RegistryValue> value = readValue(name);
    if (!value)
        throwError(QT_TRANSLATE_NOOP("mv::Registry", "Failed to get data for '%1'"), name);
    return *value;
}

QString Registry::readString(const QString& name) const
{
    const RegistryValue value = readTyped(name);
    if (value.type != RegType::kString && value.type != RegType::kExpandString)
        throwError(QT_TRANSLATE_NOOP("mv::Registry", "Invalid data type for '%1'"), name);
    // The stored form ends with one NUL; zero characters before it belong to the text.
    qsizetype size = value.data.size();
    // Example: "abc" stored as 61 62 63 00 has size 4 and reads back as 3 characters; data without
    // a final NUL is taken whole.
    if (size > 0 && value.data.at(size - 1) == '\0')
        --size;
    return QString::fromUtf8(value.data.constData(), size);
}

qint32 Registry::readInteger(const QString& name) const
{
    const RegistryValue value = readTyped(name);
    // Only a DWord of exactly 4 bytes is accepted; any other size is a type error, not a
    // truncation.
    if (value.type != RegType::kDWord || value.data.size() != 4)
        throwError(QT_TRANSLATE_NOOP("mv::Registry", "Invalid data type for '%1'"), name);
    return qFromLittleEndian<qint32>(value.data.constData());
}

bool Registry::readBool(const QString& name) const
{
    // Any nonzero DWord reads as true.
    return readInteger(name) != 0;
}

qint64 Registry::readCurrency(const QString& name) const
{
    const RegistryValue value = readTyped(name);
    if (value.type != RegType::kBinary || value.data.size() != 8)
        throwError(QT_TRANSLATE_NOOP("mv::Registry", "Invalid data type for '%1'"), name);
    return qFromLittleEndian<qint64>(value.data.constData());
}

double Registry::readFloat(const QString& name) const
{
    // A double is stored as its 8 raw bytes in a binary value (see writeFloat()), so the same type
    // and length check applies and the bits are copied back unchanged.
    const quint64 bits = quint64(readCurrency(name));
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

QByteArray Registry::readBinaryData(const QString& name) const
{
    const RegistryValue value = readTyped(name);
    if (value.type != RegType::kBinary)
        throwError(QT_TRANSLATE_NOOP("mv::Registry", "Invalid data type for '%1'"), name);
    return value.data;
}

void Registry::writeString(const QString& name, const QString& value)
{
    writeValue(name, {RegType::kString, stringData(value)});
}

void Registry::writeExpandString(const QString& name, const QString& value)
{
    writeValue(name, {RegType::kExpandString, stringData(value)});
}

void Registry::writeInteger(const QString& name, qint32 value)
{
    QByteArray data(4, Qt::Uninitialized);
    qToLittleEndian(value, data.data());
    writeValue(name, {RegType::kDWord, data});
}

void Registry::writeBool(const QString& name, bool value)
{
    writeInteger(name, value ? 1 : 0);
}

void Registry::writeCurrency(const QString& name, qint64 value)
{
    // Stored as binary, the same type writeFloat() uses; readCurrency() and readFloat() differ
    // only in how they interpret the 8 bytes.
    writeValue(name, {RegType::kBinary, littleEndian64(quint64(value))});
}

void Registry::writeFloat(const QString& name, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeValue(name, {RegType::kBinary, littleEndian64(bits)});
}

void Registry::writeBinaryData(const QString& name, const QByteArray& value)
{
    writeValue(name, {RegType::kBinary, value});
}

} // namespace mv
