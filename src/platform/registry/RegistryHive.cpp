/*
 * Opens and maintains one hive's SQLite file and answers key and value lookups in it. open() makes
 * a missing file when asked and opens it read-write or read-only (immutable on a read-only file
 * system). configure() then checks the version and integrity before anything is written, sets the
 * journal mode and creates the schema in a new file. Keys are rows addressed by their case-folded
 * joined path; values are rows keyed by key id and case-folded name. Each SQLite result code is
 * judged by isDamage, so corruption throws while ordinary write failures are reported back to the
 * caller.
 */
#include "platform/registry/RegistryHive.h"

#include "platform/registry/RegistryError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace mv {

namespace {

// Other processes (the composer, mailvane-config) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 5000;
// Stored as the file's user_version: a file reporting a lower number gets the schema, and a file
// reporting a higher one is refused.
constexpr int kSchemaVersion = 1;
// The root key's row, which schemaSql inserts with an empty path and an empty folded form;
// createKey hangs top-level keys under it.
constexpr qint64 kRootKeyId = 1;

// The user's hive is private; the machine's hive is read by every user.
constexpr mode_t kUserFileMode = 0600;
constexpr mode_t kUserFolderMode = 0700;
constexpr mode_t kMachineFileMode = 0644;
constexpr mode_t kMachineFolderMode = 0755;

// Owns one prepared statement and carries the first failing result code from prepare through the
// binds, so callers may bind without checking and learn of any failure from step().
class Statement
{
  public:
    Statement(sqlite3* db, const char* sql)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, qint64 value)
    {
        if (m_rc == SQLITE_OK)
            m_rc = sqlite3_bind_int64(m_stmt, index, value);
    }
    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        if (m_rc == SQLITE_OK)
            m_rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()),
                                     SQLITE_TRANSIENT);
    }
    void bindBlob(int index, const QByteArray& data)
    {
        if (m_rc != SQLITE_OK)
            return;
        // An empty QByteArray may have no buffer, which SQLite would take for NULL.
        m_rc = data.isEmpty() ? sqlite3_bind_zeroblob(m_stmt, index, 0)
                              : sqlite3_bind_blob(m_stmt, index, data.constData(), int(data.size()),
                                                  SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or the error (also a failed prepare or bind).
    int step()
    {
        if (m_rc != SQLITE_OK)
            return m_rc;
        return sqlite3_step(m_stmt);
    }
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // A zero-length blob yields a null pointer and a size of 0, which still makes an empty array.
    QByteArray blob(int column) const
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }
    QString text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }

  private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc;
};

// With extended result codes switched on (see configure), the low byte holds the primary code, so
// every subtype of corruption counts as damage too.
bool isDamage(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The lookup form of a key path: elements joined with a backslash and case-folded, so Software\Foo
// and SOFTWARE\foo hit the same unique row; no elements give the root's empty form.
QString fold(const QStringList& elements)
{
    return elements.join(QLatin1Char('\\')).toCaseFolded();
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Byte i of a 4-byte value, decoded from its hex text (SQLite has no byte access to blobs).
QString hexByte(int i)
{
    const QString digit =
        QStringLiteral("(instr('0123456789ABCDEF', substr(hex(v.data), %1, 1)) - 1)");
    // hex() writes two uppercase digits per byte and substr counts from 1, so byte i sits at
    // digits 2i+1 and 2i+2, each valued by its position in the digit string minus one; for data 2A
    // 00 00 00, byte 0 is 2*16+10 = 42.
    return QStringLiteral("(%1 * 16 + %2)").arg(digit.arg(2 * i + 1), digit.arg(2 * i + 2));
}

QByteArray schemaSql()
{
    // Reads a 4-byte little-endian REG_DWORD as a signed 32-bit number: the bytes are summed by
    // weight, and 2^32 is subtracted when the top byte has its high bit set, so FF FF FF FF gives
    // 4294967295 - 4294967296 = -1.
    const QString dword = QStringLiteral("(%1 + %2 * 256 + %3 * 65536 + %4 * 16777216"
                                         " - CASE WHEN %4 >= 128 THEN 4294967296 ELSE 0 END)")
                              .arg(hexByte(0), hexByte(1), hexByte(2), hexByte(3));
    // Every statement can run again without effect (IF NOT EXISTS, OR IGNORE), so running it on a
    // file another process has just set up changes nothing; the listing view only presents stored
    // rows readably, dropping a string's trailing zero byte.
    const QString sql = QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS keys (
    id     INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    path   TEXT NOT NULL,
    folded TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS key_values (
    key    INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    type   INTEGER NOT NULL,
    data   BLOB NOT NULL,
    PRIMARY KEY (key, folded)
);
INSERT OR IGNORE INTO keys (id, parent, path, folded) VALUES (1, NULL, '', '');
CREATE VIEW IF NOT EXISTS listing AS
SELECT k.path AS key, v.name AS name,
    CASE v.type WHEN 0 THEN 'REG_NONE' WHEN 1 THEN 'REG_SZ' WHEN 2 THEN 'REG_EXPAND_SZ'
        WHEN 3 THEN 'REG_BINARY' WHEN 4 THEN 'REG_DWORD' WHEN 7 THEN 'REG_MULTI_SZ'
        WHEN 11 THEN 'REG_QWORD' ELSE 'type ' || v.type END AS type,
    CASE
        WHEN v.type IN (1, 2) THEN CAST(CASE WHEN hex(substr(v.data, -1)) = '00'
            THEN substr(v.data, 1, length(v.data) - 1) ELSE v.data END AS TEXT)
        WHEN v.type = 4 AND length(v.data) = 4 THEN %1
        ELSE hex(v.data)
    END AS value
FROM key_values AS v JOIN keys AS k ON k.id = v.key;
PRAGMA user_version = %2;
)sql");
    // Each arg() fills the lowest placeholder left: the DWORD expression takes %1, then the
    // version takes %2.
    return sql.arg(dword).arg(kSchemaVersion).toUtf8();
}

// `problem` is a whole sentence marked for translation where it is given: %1 is the file, %2
// what lay behind the failure.
[[noreturn]] void fail(const QString& file, const char* problem, const QString& detail)
{
    // The problem text is looked up under the same context it was marked with at the call site,
    // then the file and the detail fill %1 and %2.
    const QString text = QCoreApplication::translate("mv::Registry", problem).arg(file, detail);
    throw RegistryError(text.toStdString());
}

void createFolder(const QString& folder, mode_t mode, const QString& file)
{
    // An existing folder keeps its mode; only a folder made here is changed.
    if (QFileInfo(folder).isDir())
        return;
    // mkpath also makes missing parents, but only the last folder is given the mode afterwards;
    // the parents keep what the umask gives them.
    if (!QDir().mkpath(folder))
        fail(file,
             QT_TRANSLATE_NOOP("mv::Registry", "The settings database '%1' cannot be created: %2"),
             QStringLiteral("the folder cannot be made"));
    ::chmod(native(folder).constData(), mode);
}

void createEmptyFile(const QString& file, RegistryRoot root)
{
    const bool user = root == RegistryRoot::CurrentUser;
    createFolder(QFileInfo(file).absolutePath(), user ? kUserFolderMode : kMachineFolderMode, file);
    const mode_t mode = user ? kUserFileMode : kMachineFileMode;
    // O_EXCL never opens an existing file, so a hive that appears in the meantime is left
    // untouched.
    const int fd = ::open(native(file).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST) // another process was first
            return;
        fail(file,
             QT_TRANSLATE_NOOP("mv::Registry", "The settings database '%1' cannot be created: %2"),
             QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::fchmod(fd, mode); // exact, whatever the umask
    ::close(fd);
}

} // namespace

RegistryHive::Probe RegistryHive::probeFile(const QString& file)
{
    Probe probe;
    const QFileInfo info(file);
    const QByteArray folder = native(info.absolutePath());
    const QByteArray path = native(info.absoluteFilePath());
    probe.exists = ::access(path.constData(), F_OK) == 0;
    if (probe.exists) {
        probe.readable = ::access(path.constData(), R_OK) == 0;
        // SQLite makes its journal or WAL files beside the hive, so writing also needs write and
        // search rights on the folder.
        probe.writable =
            ::access(path.constData(), W_OK) == 0 && ::access(folder.constData(), W_OK | X_OK) == 0;
        return probe;
    }
    // The nearest folder that exists decides whether the rest can be made.
    QFileInfo ancestor(info.absolutePath());
    // Walks up from the missing folder, stopping at the file system root; for a missing
    // ~/.config/mailvane under an existing ~/.config, ~/.config is the one checked.
    while (!ancestor.exists() && !ancestor.isRoot())
        ancestor = QFileInfo(ancestor.absolutePath());
    probe.creatable = ancestor.isDir() &&
                      ::access(native(ancestor.absoluteFilePath()).constData(), W_OK | X_OK) == 0;
    return probe;
}

RegistryHive::RegistryHive(const QString& file, bool readOnly) : m_file(file), m_readOnly(readOnly)
{
}

RegistryHive::~RegistryHive()
{
    // Also runs when open() throws after sqlite3_open_v2, which may leave a handle even on
    // failure; closing a null handle does nothing.
    sqlite3_close_v2(m_db);
}

std::unique_ptr<RegistryHive> RegistryHive::open(const QString& file, RegistryRoot root,
                                                 bool create, bool readOnly)
{
    // A missing hive without create, or opened read-only, is not an error: the caller gets no
    // hive.
    if (!QFileInfo::exists(file)) {
        if (!create || readOnly)
            return nullptr;
        createEmptyFile(file, root);
    }
    QByteArray name = native(file);
    // A WAL database needs its shared-memory file even to be read, which a read-only file
    // system (a home mounted read-only) cannot hold. Nothing can change the file there, so it is
    // opened read-only as immutable: the settings stay readable, and writes fail as they do for
    // a hive without write access.
    struct statvfs volume = {};
    // When statvfs fails, frozen stays false and the file is opened normally.
    const bool frozen = ::statvfs(name.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY);
    if (frozen) {
        readOnly = true;
        // The URI form is needed for the immutable parameter; toEncoded escapes characters of the
        // path that a URI would misread.
        name = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
    }
    std::unique_ptr<RegistryHive> hive(new RegistryHive(file, readOnly));
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (frozen ? SQLITE_OPEN_URI : 0);
    const int rc = sqlite3_open_v2(name.constData(), &hive->m_db, flags, nullptr);
    if (rc != SQLITE_OK)
        fail(file,
             QT_TRANSLATE_NOOP("mv::Registry", "The settings database '%1' cannot be opened: %2"),
             QString::fromUtf8(sqlite3_errstr(rc)));
    // A throw here passes through the unique_ptr, whose destruction closes the connection.
    hive->configure(root);
    return hive;
}

// Returns only the code; callers take the message from sqlite3_errmsg afterwards.
int RegistryHive::exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

void RegistryHive::throwDamaged(int rc) const
{
    throwDamaged(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void RegistryHive::throwDamaged(int rc, const QString& detail) const
{
    // Corruption and not-a-database codes read as damage; any other code, a busy lock included, is
    // reported as unreadable, with the given detail or else the code's generic text.
    if (isDamage(rc))
        fail(m_file, QT_TRANSLATE_NOOP("mv::Registry", "The settings database '%1' is damaged: %2"),
             detail);
    fail(m_file, QT_TRANSLATE_NOOP("mv::Registry", "The settings database '%1' cannot be read: %2"),
         detail.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : detail);
}

// Always throws after rolling back, because throwDamaged never returns, even for codes that are
// not damage.
void RegistryHive::rollBack(int rc)
{
    // The failed statement's message, before the rollback replaces it.
    const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
    exec("ROLLBACK");
    throwDamaged(rc, detail);
}

void RegistryHive::throwIfDamaged(int rc) const
{
    if (isDamage(rc))
        throwDamaged(rc);
}

void RegistryHive::configure(RegistryRoot root)
{
    // Extended codes come first so that isDamage sees them, and the busy timeout is set before the
    // first statement that may meet a lock.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Checked before anything is written, so that a damaged file stays exactly as it was found.
    const int version = checkSchemaVersion();
    // quick_check reads the whole file without changing it.
    checkIntegrity();
    if (m_readOnly) {
        // A read-only connection cannot create the schema, so a file lacking it is noted here, and
        // every key then reads as missing (see findKey).
        Statement tables(m_db, "SELECT count(*) FROM sqlite_schema WHERE name = 'key_values'");
        const int rc = tables.step();
        if (rc != SQLITE_ROW)
            throwDamaged(rc);
        m_hasTables = tables.int64(0) > 0;
    } else {
        // WAL lets the composer and the command-line tool work on the user's settings at the
        // same time. The machine's hive keeps a rollback journal: most users may only read it,
        // and a reader of a WAL database needs write access to its shared-memory file.
        const char* journal = root == RegistryRoot::CurrentUser ? "PRAGMA journal_mode=WAL"
                                                                : "PRAGMA journal_mode=DELETE";
        int rc = exec(journal);
        if (rc == SQLITE_OK)
            rc = exec("PRAGMA synchronous=FULL");
        if (rc != SQLITE_OK)
            throwDamaged(rc);
        // Only a new file takes the write lock here: readers of the settings must not wait
        // for a busy writer.
        if (version < kSchemaVersion)
            createSchema();
    }
    // SQLite leaves foreign keys off on each new connection; without this the ON DELETE CASCADE
    // clauses of the schema would not act.
    const int rc = exec("PRAGMA foreign_keys=ON");
    if (rc != SQLITE_OK)
        throwDamaged(rc);
}

int RegistryHive::checkSchemaVersion()
{
    Statement version(m_db, "PRAGMA user_version");
    const int rc = version.step();
    if (rc != SQLITE_ROW)
        throwDamaged(rc);
    const int found = int(version.int64(0));
    if (found > kSchemaVersion)
        fail(m_file,
             QT_TRANSLATE_NOOP("mv::Registry", "The settings database '%1' cannot be read: %2"),
             QStringLiteral("it was written by a newer version of Mailvane"));
    return found;
}

void RegistryHive::createSchema()
{
    // BEGIN IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so the whole
    // schema lands in one commit or not at all.
    int rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = exec(schemaSql().constData());
    if (rc == SQLITE_OK)
        rc = exec("COMMIT");
    // Any failure, a busy lock included, rolls back and throws.
    if (rc != SQLITE_OK)
        rollBack(rc);
}

void RegistryHive::checkIntegrity()
{
    Statement check(m_db, "PRAGMA quick_check");
    const int rc = check.step();
    if (rc != SQLITE_ROW)
        throwDamaged(rc);
    // quick_check returns the single row "ok" for a sound file; otherwise only the first problem
    // it reports is shown.
    const QString result = check.text(0);
    if (result != QLatin1String("ok"))
        fail(m_file, QT_TRANSLATE_NOOP("mv::Registry", "The settings database '%1' is damaged: %2"),
             result);
}

std::optional<qint64> RegistryHive::findKey(const QStringList& elements)
{
    // False only for a read-only file without the schema.
    if (!m_hasTables)
        return std::nullopt;
    Statement find(m_db, "SELECT id FROM keys WHERE folded = ?1");
    find.bind(1, fold(elements));
    const int rc = find.step();
    if (rc == SQLITE_ROW)
        return find.int64(0);
    if (rc != SQLITE_DONE)
        throwDamaged(rc);
    return std::nullopt;
}

std::optional<qint64> RegistryHive::createKey(const QStringList& elements)
{
    if (m_readOnly)
        return std::nullopt;
    // Most keys exist already; finding them takes no write lock.
    if (const std::optional<qint64> existing = findKey(elements))
        return existing;
    int rc = exec("BEGIN IMMEDIATE");
    qint64 parent = kRootKeyId;
    // Walks the path's prefixes from the top. Each insert leaves an existing key, whatever its
    // letter case, with its stored spelling, and the following select yields the id to hang the
    // next level under. For ["Software", "Mailvane"], "Software" goes under the root, then
    // "Software\Mailvane" under it.
    for (qsizetype depth = 1; rc == SQLITE_OK && depth <= elements.size(); ++depth) {
        const QStringList path = elements.first(depth);
        Statement insert(m_db, "INSERT INTO keys (parent, path, folded) VALUES (?1, ?2, ?3)"
                               " ON CONFLICT (folded) DO NOTHING");
        insert.bind(1, parent);
        insert.bind(2, path.join(QLatin1Char('\\')));
        insert.bind(3, fold(path));
        rc = insert.step();
        if (rc != SQLITE_DONE)
            break;
        Statement find(m_db, "SELECT id FROM keys WHERE folded = ?1");
        find.bind(1, fold(path));
        rc = find.step();
        if (rc != SQLITE_ROW) {
            // A row just inserted or kept must be found; its absence is turned into a failure so
            // that the loop stops.
            rc = rc == SQLITE_DONE ? SQLITE_ERROR : rc;
            break;
        }
        parent = find.int64(0);
        // The select left SQLITE_ROW; resetting the code keeps the loop going and lets COMMIT run.
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK)
        rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        // A damaged file throws; other failures, such as a lock held past the timeout or a full
        // disk, roll back and report no key.
        if (isDamage(rc))
            rollBack(rc);
        exec("ROLLBACK");
        return std::nullopt;
    }
    return parent;
}

std::optional<RegistryValue> RegistryHive::readValue(qint64 key, const QString& name)
{
    Statement read(m_db, "SELECT type, data FROM key_values WHERE key = ?1 AND folded = ?2");
    read.bind(1, key);
    read.bind(2, name.toCaseFolded());
    const int rc = read.step();
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        throwDamaged(rc);
    // The type is stored as an integer and read back as its 32-bit number.
    return RegistryValue{quint32(read.int64(0)), read.blob(1)};
}

bool RegistryHive::writeValue(qint64 key, const QString& name, const RegistryValue& value)
{
    if (m_readOnly)
        return false;
    // For a name already present in any letter case, only the type and data are replaced, so the
    // spelling of the first write stays: writing "COLOR" over "Color" keeps "Color". The single
    // statement runs as its own transaction.
    Statement write(m_db, "INSERT INTO key_values (key, name, folded, type, data)"
                          " VALUES (?1, ?2, ?3, ?4, ?5)"
                          " ON CONFLICT (key, folded) DO UPDATE SET"
                          " type = excluded.type, data = excluded.data");
    write.bind(1, key);
    write.bind(2, name);
    write.bind(3, name.toCaseFolded());
    write.bind(4, qint64(value.type));
    write.bindBlob(5, value.data);
    const int rc = write.step();
    // Damage throws; any other failure is left to the false result.
    throwIfDamaged(rc);
    return rc == SQLITE_DONE;
}

} // namespace mv
