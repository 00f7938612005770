/*
 * Creates, adopts and finds per-composer folders, each marked by a lock file held with flock for
 * its owner's lifetime. create tries random names until one is new, then creates and locks a fresh
 * lock file. adopt and abandonedComposerFolders open an existing lock file and accept it only if
 * it is a regular file of the effective user whose lock can be taken without waiting. A
 * ComposerFolder owns the lock descriptor: moves hand it over, the destructor closes it, and
 * remove deletes the folder before releasing it.
 */
#include "settings/ComposerFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mv {

namespace {

constexpr int kAttempts = 16;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString randomName()
{
    // There are 36 characters and 12 draws, giving 36^12 (about 4.7×10^18) possible names after
    // the prefix.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QLatin1String(ComposerFolder::kPrefix);
    for (int i = 0; i < 12; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(36)]);
    return name;
}

// The folder's lock file, opened without following a link; with create it must be new.
int openLockFile(int folder, bool create)
{
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    return ::openat(folder, ComposerFolder::kLockFile, flags, 0600);
}

// A lock file that is a plain file of the user's.
bool plainOwnFile(int fd)
{
    struct stat status = {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

} // namespace

Result<ComposerFolder> ComposerFolder::create(const PrivateFolder& base)
{
    Failure last;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Result<PrivateFolder> folder = base.subfolder(randomName(), true, true);
        if (!folder) {
            last = folder.failure();
            // An existing name is recognised by EEXIST's strerror text in the failure detail. Any
            // other failure ends the search at once, and after kAttempts (16) collisions the last
            // failure is returned.
            if (last.detail.contains(errorText(EEXIST)))
                continue; // that name was taken: another one
            return last;
        }
        // O_CREAT|O_EXCL demands a new lock file, so create never takes over one that was already
        // there.
        const int lock = openLockFile(folder->descriptor(), true);
        if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (lock >= 0)
                ::close(lock);
            // When locking fails, the folder just made is emptied and removed again, so no
            // unlocked folder is left to look abandoned.
            folder->removeContents();
            folder->removeIfEmpty();
            return Failure{QCoreApplication::translate("mv::ComposerFolder",
                                                       "The folder '%1' cannot be locked: %2.")
                               .arg(folder->path(), errorText(error)),
                           QString()};
        }
        return ComposerFolder(std::move(folder.value()), lock);
    }
    return last;
}

Result<ComposerFolder> ComposerFolder::adopt(const PrivateFolder& base, const QString& name)
{
    if (!name.startsWith(QLatin1String(kPrefix)))
        return Failure{
            QCoreApplication::translate("mv::ComposerFolder", "'%1' is no composer's folder.")
                .arg(name),
            QString()};
    Result<PrivateFolder> folder = base.subfolder(name, false);
    if (!folder)
        return folder.failure();
    const int lock = openLockFile(folder->descriptor(), false);
    // A lock file of another user, or one that is not a regular file, is refused with the same "in
    // use" failure as a held lock.
    if (lock < 0 || !plainOwnFile(lock) || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0)
            ::close(lock);
        return Failure{
            QCoreApplication::translate("mv::ComposerFolder", "The folder '%1' is in use.")
                .arg(folder->path()),
            QString()};
    }
    return ComposerFolder(std::move(folder.value()), lock);
}

ComposerFolder::ComposerFolder(PrivateFolder folder, int lock)
    : m_folder(std::move(folder)), m_lock(lock)
{
}

ComposerFolder::ComposerFolder(ComposerFolder&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_lock(std::exchange(other.m_lock, -1))
{
}

ComposerFolder& ComposerFolder::operator=(ComposerFolder&& other) noexcept
{
    // Swapping hands this object's previous folder and lock to other, whose destructor then closes
    // that lock.
    std::swap(m_folder, other.m_folder);
    std::swap(m_lock, other.m_lock);
    return *this;
}

ComposerFolder::~ComposerFolder()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

QString ComposerFolder::name() const
{
    const QString full = path();
    // For "/w/composer-abc" this gives "composer-abc"; a path without '/' comes back whole, since
    // lastIndexOf gives -1.
    return full.mid(full.lastIndexOf(QLatin1Char('/')) + 1);
}

void ComposerFolder::remove()
{
    if (m_lock < 0)
        return;
    // The lock file goes with the rest while still held, so that no other composer takes the
    // folder for one left behind in the meantime.
    m_folder.removeContents();
    m_folder.removeIfEmpty();
    ::close(m_lock);
    m_lock = -1;
}

QStringList abandonedComposerFolders(const PrivateFolder& base)
{
    QStringList names;
    // Opening "." relative to base's descriptor lists the folder base actually holds, whatever its
    // path names now.
    const int listing = ::openat(base.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    QStringList candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(QLatin1String(ComposerFolder::kPrefix)))
            candidates.append(name);
    }
    ::closedir(dir);
    // Sorting makes the returned names come in a fixed order.
    candidates.sort();
    for (const QString& name : std::as_const(candidates)) {
        Result<PrivateFolder> folder = base.subfolder(name, false);
        if (!folder)
            continue;
        const int lock = openLockFile(folder->descriptor(), false);
        if (lock < 0)
            continue;
        // The probe lock is released by closing the descriptor, so a listed folder is free for
        // adopt. It can still be taken in between, which adopt's own flock catches.
        if (plainOwnFile(lock) && ::flock(lock, LOCK_EX | LOCK_NB) == 0)
            names.append(name);
        ::close(lock);
    }
    return names;
}

} // namespace mv
