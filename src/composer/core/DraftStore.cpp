/*
 * Stores each draft as one compact JSON file named after its composer folder, and keeps the files
 * the draft needs in a sibling ".files" folder. Every write goes to a hidden, randomly named
 * temporary file that is opened exclusively, fsynced and renamed over the target, so readers see
 * the old file or the new one. The file calls work relative to open folder descriptors, do not
 * follow links, and accept only regular files owned by the effective user. save, load and remove
 * handle the draft file; keepFiles, keptFiles and restoreFiles move files through placeFile;
 * folderNames lists drafts by their suffix.
 */
#include "composer/core/DraftStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

constexpr char kSuffix[] = ".draft";
constexpr char kFilesSuffix[] = ".files";
// decode rejects any other version, so a change to what encode writes needs a new number here.
constexpr int kVersion = 1;
// A draft larger than this was not written by us.
constexpr qint64 kLargestDraft = 64 * 1024 * 1024;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name that is usable as a single path component in the drafts folder: it has no slash and no
// leading dot. This also excludes "." and "..", and the hidden temporary names made below.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(u'.');
}

QJsonArray toArray(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// A value that is not an array gives an empty list, and an item that is not a string becomes an
// empty string.
QStringList toStrings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

// write may take fewer bytes than asked, so the loop runs until every byte is out. EINTR is
// retried; an error or a zero-byte write ends in failure.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A hidden sibling name, so that renameat in the same folder replaces the target whole, e.g.
// "a.draft" gives ".a.draft.3f9c01ab". The leading dot keeps it out of folderNames and keptFiles.
QByteArray temporaryName(const QByteArray& name)
{
    return '.' + name + '.' + QByteArray::number(QRandomGenerator::system()->generate(), 16);
}

bool ownRegularFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// Copies the open file `from` into a new file `name` of folder (mode 0600, no link followed).
bool copyInto(int from, int folder, const QByteArray& name)
{
    // O_EXCL makes an existing name fail instead of being overwritten, and O_NOFOLLOW refuses a
    // symbolic link in its place.
    const int to = ::openat(folder, name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0)
        return false;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // A read error marks the copy failed, and the break below then ends the loop; a return of
        // 0 is end of file.
        if (got < 0)
            copied = false;
        if (got <= 0)
            break;
        if (!writeAll(to, QByteArray::fromRawData(buffer.constData(), got))) {
            copied = false;
            break;
        }
    }
    // The data is flushed before the caller renames the file into place, so the final name never
    // points at unwritten contents.
    copied = copied && ::fsync(to) == 0;
    ::close(to);
    // A partly written copy is removed, so no temporary is left behind on failure.
    if (!copied)
        ::unlinkat(folder, name.constData(), 0);
    return copied;
}

// Puts the file `name` of fromFolder into toFolder under the same name: a hard link where the
// two share a file system, else a copy. A file already there that is the same (the same
// file, or a copy not older than it and of its size) stays. Links are never followed: only a
// regular file of the user's is taken, and what arrives must be one.
bool placeFile(int fromFolder, int toFolder, const QByteArray& name)
{
    // The source is checked with lstat semantics, so a symbolic link by that name is refused
    // rather than followed.
    struct stat source = {};
    if (::fstatat(fromFolder, name.constData(), &source, AT_SYMLINK_NOFOLLOW) != 0 ||
        !ownRegularFile(source))
        return false;
    struct stat present = {};
    // Two cases leave an existing regular file alone. The first is the same device and inode,
    // which is already a link to the source. The second is another device with an equal size and a
    // later modification second, e.g. source mtime 100 and present 101 keep it, while present 100
    // is replaced.
    if (::fstatat(toFolder, name.constData(), &present, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(present.st_mode)) {
        if (present.st_dev == source.st_dev && present.st_ino == source.st_ino)
            return true;
        if (present.st_dev != source.st_dev && present.st_size == source.st_size &&
            present.st_mtim.tv_sec > source.st_mtim.tv_sec)
            return true;
    }
    // The link or copy is made under a temporary name first, and the final name is replaced only
    // once it is complete.
    const QByteArray temporary = temporaryName(name);
    bool placed = false;
    if (::linkat(fromFolder, name.constData(), toFolder, temporary.constData(), 0) == 0) {
        // The name may have become a link meanwhile; linkat took it as it was.
        const int fd = ::openat(toFolder, temporary.constData(),
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        struct stat linked = {};
        // The linked inode is checked again through a descriptor, since the name may have changed
        // between the fstatat above and the linkat.
        placed = fd >= 0 && ::fstat(fd, &linked) == 0 && ownRegularFile(linked);
        // A hard link shares its inode, so this fchmod also narrows the mode of the file in the
        // source folder.
        if (placed && (linked.st_mode & 077) != 0)
            placed = ::fchmod(fd, 0600) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!placed)
            ::unlinkat(toFolder, temporary.constData(), 0);
    } else {
        // Another file system (EXDEV), or no links there: a copy.
        const int from =
            ::openat(fromFolder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        // O_NONBLOCK keeps the open from waiting when the name is a FIFO, and the fstat check then
        // rejects anything that is not an own regular file.
        struct stat opened = {};
        if (from >= 0 && ::fstat(from, &opened) == 0 && ownRegularFile(opened))
            placed = copyInto(from, toFolder, temporary);
        if (from >= 0)
            ::close(from);
    }
    // renameat replaces any entry already under the name in one step, and on failure the temporary
    // is removed.
    if (placed && ::renameat(toFolder, temporary.constData(), toFolder, name.constData()) != 0) {
        ::unlinkat(toFolder, temporary.constData(), 0);
        placed = false;
    }
    return placed;
}

// The names of the entries of an open folder, "." and ".." left out.
QList<QByteArray> entriesOf(int folder)
{
    QList<QByteArray> names;
    // Opening "." gives a new descriptor for fdopendir to own, so closedir closes that one and
    // leaves the caller's folder descriptor open.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

// Fails at once for an empty folder path. With create, the private folders are made first, then
// the "Drafts" folder is opened through PrivateFolder.
Result<DraftStore> DraftStore::open(const QString& userDataFolder, bool create)
{
    if (userDataFolder.isEmpty())
        return Failure{tr("The user data folder is not known."), QString()};
    if (create)
        makePrivateFolders(userDataFolder);
    Result<PrivateFolder> folder =
        PrivateFolder::open(userDataFolder, QLatin1String(kFolderName), create);
    if (!folder)
        return folder.failure();
    return DraftStore(std::move(folder.value()));
}

// The saved time is written as UTC ISO text with milliseconds, and each string list becomes a JSON
// array.
QByteArray DraftStore::encode(const Draft& draft)
{
    QJsonArray ids;
    for (const int id : draft.placedItemIds)
        ids.append(id);
    const QJsonObject object{
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("folder"), draft.folderName},
        {QStringLiteral("saved"), draft.saved.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("html"), draft.html},
        {QStringLiteral("to"), draft.to},
        {QStringLiteral("cc"), draft.cc},
        {QStringLiteral("subject"), draft.subject},
        {QStringLiteral("templateEntry"), draft.templateEntry},
        {QStringLiteral("templateName"), draft.templateName},
        {QStringLiteral("templateFiles"), toArray(draft.templateFiles)},
        {QStringLiteral("placedFiles"), toArray(draft.placedFiles)},
        {QStringLiteral("placedItemIds"), ids},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Yields nothing for invalid JSON, a non-object, another version, a folder name that is not plain,
// a missing or invalid saved time, or a count of placedItemIds that differs from placedFiles.
// Missing strings read as empty, and a missing templateEntry reads as -1.
std::optional<Draft> DraftStore::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("version")).toInt() != kVersion)
        return std::nullopt;
    Draft draft;
    draft.folderName = object.value(QStringLiteral("folder")).toString();
    draft.saved =
        QDateTime::fromString(object.value(QStringLiteral("saved")).toString(), Qt::ISODateWithMs);
    draft.html = object.value(QStringLiteral("html")).toString();
    draft.to = object.value(QStringLiteral("to")).toString();
    draft.cc = object.value(QStringLiteral("cc")).toString();
    draft.subject = object.value(QStringLiteral("subject")).toString();
    draft.templateEntry = object.value(QStringLiteral("templateEntry")).toInt(-1);
    draft.templateName = object.value(QStringLiteral("templateName")).toString();
    draft.templateFiles = toStrings(object.value(QStringLiteral("templateFiles")));
    draft.placedFiles = toStrings(object.value(QStringLiteral("placedFiles")));
    // A non-numeric id is still appended, as -1, so that the count check below compares like with
    // like.
    for (const QJsonValue& id : object.value(QStringLiteral("placedItemIds")).toArray())
        draft.placedItemIds.append(id.toInt(-1));
    if (!plainName(draft.folderName) || !draft.saved.isValid() ||
        draft.placedItemIds.size() != draft.placedFiles.size())
        return std::nullopt;
    return draft;
}

Status DraftStore::save(const Draft& draft) const
{
    if (!plainName(draft.folderName))
        return Failure{tr("The draft cannot be saved."), draft.folderName};
    const QByteArray name = QFile::encodeName(draft.folderName + QLatin1String(kSuffix));
    const QByteArray temporary = temporaryName(name);
    const int folder = m_folder.descriptor();
    // The temporary is created with mode 0600 and O_EXCL, so an existing file or link by that name
    // makes the save fail instead of being written through.
    const int fd = ::openat(folder, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        return Failure{tr("The draft cannot be saved in '%1': %2.").arg(path(), errorText(error)),
                       QString()};
    }
    const bool written = writeAll(fd, encode(draft)) && ::fsync(fd) == 0;
    // errno is taken before close, which may change it; it reports the failure of writeAll or
    // fsync.
    const int error = errno;
    ::close(fd);
    if (!written || ::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
        // If writing succeeded, the failure came from renameat and its errno is the one to report;
        // otherwise the error saved before close is used.
        const int failed = written ? errno : error;
        ::unlinkat(folder, temporary.constData(), 0);
        return Failure{tr("The draft cannot be saved in '%1': %2.").arg(path(), errorText(failed)),
                       QString()};
    }
    // The rename itself reaches the disk.
    ::fsync(folder);
    return {};
}

std::optional<Draft> DraftStore::load(const QString& folderName) const
{
    if (!plainName(folderName))
        return std::nullopt;
    const QByteArray name = QFile::encodeName(folderName + QLatin1String(kSuffix));
    const int fd = ::openat(m_folder.descriptor(), name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status = {};
    QByteArray bytes;
    // The file must be the user's own regular file and at most 64 MiB; otherwise bytes stays
    // empty, and decode of empty input yields nothing.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        status.st_size <= kLargestDraft) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        // Trims to what was actually read, in case the file shrank after fstat or a read failed.
        bytes.truncate(done);
    }
    ::close(fd);
    std::optional<Draft> draft = decode(bytes);
    // The folder name stored inside must match the file's name, so a renamed or copied file is not
    // taken for another folder's draft.
    if (draft && draft->folderName != folderName)
        return std::nullopt;
    return draft;
}

// The draft file goes first, and the folder is fsynced only when that unlink worked. The
// kept-files folder is then emptied and removed if it can be opened.
void DraftStore::remove(const QString& folderName) const
{
    if (!plainName(folderName))
        return;
    const QByteArray name = QFile::encodeName(folderName + QLatin1String(kSuffix));
    if (::unlinkat(m_folder.descriptor(), name.constData(), 0) == 0)
        ::fsync(m_folder.descriptor());
    if (Result<PrivateFolder> files =
            m_folder.subfolder(folderName + QLatin1String(kFilesSuffix), false)) {
        files->removeContents();
        files->removeIfEmpty();
    }
}

Status DraftStore::keepFiles(const QString& folderName, int sourceFolder,
                             const QStringList& names) const
{
    if (!plainName(folderName))
        return Failure{tr("The draft's files cannot be kept."), folderName};
    const QString filesName = folderName + QLatin1String(kFilesSuffix);
    // The subfolder's create argument is true only when there are names to keep; with no names and
    // no folder there is nothing to release.
    Result<PrivateFolder> files = m_folder.subfolder(filesName, !names.isEmpty());
    if (!files) {
        if (names.isEmpty())
            return {};
        return files.failure();
    }
    QString notKept;
    QList<QByteArray> wanted;
    // Example: names {"a.jpg", "b/c"} place a.jpg, report "b/c" as the first file not kept, and
    // unlink every other entry of the folder.
    for (const QString& name : names) {
        const QByteArray encoded = QFile::encodeName(name);
        // A file gone from the composer's folder (the cache cleaned) stays as it was kept.
        if (plainName(name))
            wanted.append(encoded);
        if ((!plainName(name) || !placeFile(sourceFolder, files->descriptor(), encoded)) &&
            notKept.isEmpty())
            notKept = name;
    }
    // This also deletes hidden temporaries left by an interrupted placeFile, since they are never
    // among the wanted names.
    for (const QByteArray& entry : entriesOf(files->descriptor())) {
        if (!wanted.contains(entry))
            ::unlinkat(files->descriptor(), entry.constData(), 0);
    }
    ::fsync(files->descriptor());
    // With no names every entry has just been unlinked, so the empty folder is removed.
    if (names.isEmpty())
        files->removeIfEmpty();
    if (!notKept.isEmpty())
        return Failure{
            tr("The file '%1' of the draft cannot be kept in '%2'.").arg(notKept, files->path()),
            QString()};
    return {};
}

// Hidden names are skipped, which covers temporaries, and only the user's own regular files are
// listed. The result is sorted.
QStringList DraftStore::keptFiles(const QString& folderName) const
{
    QStringList names;
    if (!plainName(folderName))
        return names;
    const Result<PrivateFolder> files =
        m_folder.subfolder(folderName + QLatin1String(kFilesSuffix), false);
    if (!files)
        return names;
    for (const QByteArray& entry : entriesOf(files->descriptor())) {
        struct stat status = {};
        if (!entry.startsWith('.') &&
            ::fstatat(files->descriptor(), entry.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            ownRegularFile(status))
            names.append(QFile::decodeName(entry));
    }
    names.sort();
    return names;
}

QStringList DraftStore::restoreFiles(const QString& folderName, int targetFolder) const
{
    QStringList restored;
    const QStringList kept = keptFiles(folderName);
    if (kept.isEmpty())
        return restored;
    const Result<PrivateFolder> files =
        m_folder.subfolder(folderName + QLatin1String(kFilesSuffix), false);
    if (!files)
        return restored;
    for (const QString& name : kept) {
        const QByteArray encoded = QFile::encodeName(name);
        struct stat present = {};
        // A name is skipped when the target already has it, or when the lookup failed for any
        // reason other than ENOENT. An existing file is therefore never replaced.
        if (::fstatat(targetFolder, encoded.constData(), &present, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT)
            continue;
        if (placeFile(files->descriptor(), targetFolder, encoded))
            restored.append(name);
    }
    // One folder fsync covers all the new names.
    if (!restored.isEmpty())
        ::fsync(targetFolder);
    return restored;
}

// Lists the ".draft" files and strips the suffix, e.g. "abc.draft" gives "abc". Hidden names,
// including temporaries, are left out.
QStringList DraftStore::folderNames() const
{
    QStringList names;
    const int listing = ::openat(m_folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(u'.') && name.endsWith(QLatin1String(kSuffix)))
            names.append(name.chopped(int(std::strlen(kSuffix))));
    }
    ::closedir(dir);
    names.sort();
    return names;
}

} // namespace mv
