#pragma once

#include "platform/registry/RegistryTypes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct sqlite3;

namespace mv {

// One hive's SQLite database (schema in docs/settings-store.md). Keys are addressed by their
// path elements; names are matched through their case-folded forms.
//
// Errors: a damaged file, or one that cannot be opened or created, throws RegistryError naming
// the file. Failures of a single write that leave the file sound (a full disk, a lock held too
// long) are reported by the operation's own result or error text.
class RegistryHive
{
  public:
    // What the file system allows the current user to do with a hive file.
    struct Probe
    {
        bool exists = false;
        bool readable = false;
        bool writable = false;  // the file and its folder (for the journal files)
        bool creatable = false; // missing, and its folder exists or could be made
    };
    static Probe probeFile(const QString& file);

    // Opens the hive file; with create, a missing file (and its folder) is made first, private
    // to the user for the user's hive. readOnly opens without write access, as does a file on
    // a read-only file system.
    static std::unique_ptr<RegistryHive> open(const QString& file, RegistryRoot root, bool create,
                                              bool readOnly);
    ~RegistryHive();
    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    QString file() const { return m_file; }
    bool readOnly() const { return m_readOnly; }

    std::optional<qint64> findKey(const QStringList& elements);
    // Creates the key and its missing parents in one transaction; nothing when that fails.
    std::optional<qint64> createKey(const QStringList& elements);
    std::optional<RegistryValue> readValue(qint64 key, const QString& name);
    // One transaction; false when the write failed but the file is sound.
    bool writeValue(qint64 key, const QString& name, const RegistryValue& value);

  private:
    RegistryHive(const QString& file, bool readOnly);
    void configure(RegistryRoot root);
    void createSchema();
    int checkSchemaVersion(); // the version found
    [[noreturn]] void rollBack(int rc);
    void checkIntegrity();
    [[noreturn]] void throwDamaged(int rc) const;
    [[noreturn]] void throwDamaged(int rc, const QString& detail) const;
    void throwIfDamaged(int rc) const;
    int exec(const char* sql);

    QString m_file;
    bool m_readOnly;
    bool m_hasTables = true;
    sqlite3* m_db = nullptr;
};

} // namespace mv
