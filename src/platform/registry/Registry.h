#pragma once

#include "platform/registry/RegistryTypes.h"

#include <QString>

#include <memory>
#include <optional>

namespace mv {

class RegistryHive;

// An accessor to the settings database with the registry's semantics: a root (hive), at most one
// open key at a time, named typed values in it.
//
// Key paths use "\" between key names; empty elements (a leading "\", doubled "\\") are ignored,
// so every path is taken from the root. Key and value names compare without regard to letter
// case; a value's data is kept byte for byte. Each write is one transaction of its own.
//
// The key "SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders" of either root is
// answered from the XDG folders (see ShellFolders.h); it cannot be written.
//
// Errors: operations throw RegistryError (see RegistryError.h). Opening a key reports a key that
// does not exist, or that may not be opened with the accessor's access, by returning false; a
// damaged or unreadable database throws, naming the file, and is never reset.
class Registry
{
  public:
    explicit Registry(RegistryRoot root = RegistryRoot::CurrentUser,
                      RegistryAccess access = RegistryAccess::AllAccess);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    RegistryRoot root() const { return m_root; }
    void setRoot(RegistryRoot root); // closes the open key
    RegistryAccess access() const { return m_access; }

    // Opens the key, creating it and its missing parents when canCreate (which needs AllAccess).
    // The previously open key is closed first.
    bool openKey(const QString& path, bool canCreate);
    void closeKey();
    bool hasOpenKey() const;
    QString currentPath() const; // "" when no key is open

    bool keyExists(const QString& path);
    bool valueExists(const QString& name) const;
    std::optional<RegistryValue> readValue(const QString& name) const;
    void writeValue(const QString& name, const RegistryValue& value);

    // Typed forms. Reading fails with "Invalid data type for '<name>'" when the stored type (or
    // the size of an 8-byte binary form) does not match.
    QString readString(const QString& name) const;        // REG_SZ or REG_EXPAND_SZ, full length
    qint32 readInteger(const QString& name) const;        // REG_DWORD
    bool readBool(const QString& name) const;             // REG_DWORD, non-zero is true
    qint64 readCurrency(const QString& name) const;       // REG_BINARY, 8 bytes
    double readFloat(const QString& name) const;          // REG_BINARY, 8 bytes
    QByteArray readBinaryData(const QString& name) const; // REG_BINARY, any size

    void writeString(const QString& name, const QString& value);
    void writeExpandString(const QString& name, const QString& value);
    void writeInteger(const QString& name, qint32 value);
    void writeBool(const QString& name, bool value);
    void writeCurrency(const QString& name, qint64 value);
    void writeFloat(const QString& name, double value);
    void writeBinaryData(const QString& name, const QByteArray& value);

    // The file that holds a root's hive, after the XDG variables of the environment.
    static QString hiveFile(RegistryRoot root);

  private:
    RegistryValue readTyped(const QString& name) const;
    RegistryHive* openHive(bool create);
    bool mayOpen() const;

    RegistryRoot m_root;
    RegistryAccess m_access;
    std::unique_ptr<RegistryHive> m_hive;
    bool m_keyOpen = false;
    bool m_shellFolders = false; // the open key is the answered "Shell Folders" key
    qint64 m_keyId = 0;
    QString m_keyPath;
};

} // namespace mv
