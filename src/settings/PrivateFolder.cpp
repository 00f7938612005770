/*
 * Opens folders that only the user may reach and clears their contents, working through open
 * descriptors rather than path names. PrivateFolder::open follows the base as given, then walks
 * each component of the relative part with openat and O_NOFOLLOW, checking owner and mode at every
 * step; subfolder repeats the last check one level down. Each PrivateFolder owns two descriptors,
 * its folder and the one holding it, so removeIfEmpty can remove it by name once it has confirmed
 * the name still refers to the same folder. The removal helpers list a folder through a separate
 * descriptor and unlink entries relative to it, descending only into real subfolders.
 */
#include "settings/PrivateFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mv {

namespace {

constexpr mode_t kPrivateMode = 0700;
// O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor out
// of programs the process starts.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Closes a descriptor when it goes, unless it was handed on.
class Descriptor
{
  public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Hands ownership on: the descriptor is no longer closed here.
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

  private:
    int m_fd;
};

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Permission, set-id and sticky bits in octal, padded to four digits: a folder of mode 040755
// shows as 0755, one of 041777 as 1777.
QString modeText(mode_t mode)
{
    return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0'));
}

QString cannotOpenText(const QString& folder, const QString& reason)
{
    return QCoreApplication::translate("mv::PrivateFolder", "The folder '%1' cannot be opened: %2.")
        .arg(folder, reason);
}

QString doesNotExistText(const QString& folder)
{
    return QCoreApplication::translate("mv::PrivateFolder", "The folder '%1' does not exist.")
        .arg(folder);
}

Failure refusal(const QString& folder, const QString& reason)
{
    //: %2 says why ("'/tmp/x' is a symbolic link").
    return {QCoreApplication::translate("mv::PrivateFolder",
                                        "Mailvane will not use the folder '%1': %2.")
                .arg(folder, reason),
            QString()};
}

// The first text names the whole folder, the second the component that failed, with the system's
// reason.
Failure creationFailure(const QString& folder, const QString& component, int error)
{
    return {
        QCoreApplication::translate("mv::PrivateFolder", "The folder '%1' cannot be created: %2.")
            .arg(folder, errorText(error)),
        component + QStringLiteral(": ") + errorText(error)};
}

// Examples: joined("/a/", "b") and joined("/a", "b") both give "/a/b"; joined("", "b") gives "b".
QString joined(const QString& base, const QString& relative)
{
    if (base.isEmpty() || base.endsWith(QLatin1Char('/')))
        return base + relative;
    return base + QLatin1Char('/') + relative;
}

// Why a component that could not be opened as a folder without following links was refused.
Failure openFailure(const QString& folder, int parent, const QByteArray& name, const QString& shown,
                    int error)
{
    // O_NOFOLLOW makes openat fail on a link much as on a missing entry, so the entry is looked at
    // without following it, to tell a link or a file apart from a folder that is merely missing or
    // unreadable; when even that look fails, the open's errno decides.
    struct stat status = {};
    if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode))
            return refusal(
                folder, QCoreApplication::translate("mv::PrivateFolder", "'%1' is a symbolic link")
                            .arg(shown));
        if (!S_ISDIR(status.st_mode))
            return refusal(folder,
                           QCoreApplication::translate("mv::PrivateFolder", "'%1' is not a folder")
                               .arg(shown));
    }
    if (error == ENOENT)
        return {doesNotExistText(folder), shown};
    return {cannotOpenText(folder, errorText(error)),
            shown + QStringLiteral(": ") + errorText(error)};
}

// A folder on the way may belong to the user or to root, and nobody else may rename what is in
// it (a shared folder with the sticky bit is fine).
std::optional<QString> wayProblem(const struct stat& status, const QString& shown)
{
    if (status.st_uid != ::geteuid() && status.st_uid != 0)
        return QCoreApplication::translate("mv::PrivateFolder", "'%1' belongs to another user")
            .arg(shown);
    // Mode 01777 passes because of the sticky bit; 0775 or 0757 without it are refused.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(status.st_mode & S_ISVTX))
        return QCoreApplication::translate("mv::PrivateFolder",
                                           "other users can change '%1' (mode %2)")
            .arg(shown, modeText(status.st_mode));
    return std::nullopt;
}

std::optional<QString> folderProblem(const struct stat& status, const QString& shown)
{
    // Unlike a folder on the way, the last one may not belong to root, and its mode must be
    // exactly 0700: 0750, 0755 or 02700 are all refused.
    if (status.st_uid != ::geteuid())
        return QCoreApplication::translate("mv::PrivateFolder", "'%1' belongs to another user")
            .arg(shown);
    if ((status.st_mode & 07777) != kPrivateMode)
        return QCoreApplication::translate(
                   "mv::PrivateFolder", "its mode is %1, and it must be 0700 so that no other user "
                                        "can reach it")
            .arg(modeText(status.st_mode));
    return std::nullopt;
}

} // namespace

Result<PrivateFolder> PrivateFolder::open(const QString& base, const QString& relative, bool create)
{
    const QString folder = joined(base, relative);
    // SkipEmptyParts treats "a//b/" as "a" and "b"; an empty relative part, or one holding "." or
    // "..", is refused before anything is opened.
    const QStringList components = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.isEmpty() || components.contains(QLatin1String("..")) ||
        components.contains(QLatin1String(".")))
        return Failure{cannotOpenText(folder, errorText(EINVAL)),
                       QStringLiteral("no plain folder names below '%1'").arg(base)};

    // An empty base stands for the working folder. The base is followed through links, unlike the
    // components below it.
    const QByteArray baseBytes = QFile::encodeName(base.isEmpty() ? QStringLiteral(".") : base);
    Descriptor current(::open(baseBytes.constData(), kOpenFolder));
    // Only a missing base is made; with create set, any failure to open it, before or after making
    // it, is reported as a failure to create.
    if (current.get() < 0 && errno == ENOENT && create) {
        if (const int error = makePrivateFolders(base))
            return creationFailure(folder, base, error);
        current.reset(::open(baseBytes.constData(), kOpenFolder));
    }
    if (current.get() < 0) {
        const int error = errno;
        if (create)
            return creationFailure(folder, base, error);
        if (error == ENOENT)
            return Failure{doesNotExistText(folder), base};
        return Failure{cannotOpenText(folder, errorText(error)),
                       base + QStringLiteral(": ") + errorText(error)};
    }

    QString shown = base;
    // Each component is opened relative to the descriptor of the one before, so replacing a folder
    // higher up by a link after it was opened does not redirect the walk.
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QByteArray name = QFile::encodeName(components[i]);
        shown = joined(shown, components[i]);
        const bool last = i + 1 == components.size();
        Descriptor next(::openat(current.get(), name.constData(), kOpenFolder | O_NOFOLLOW));
        bool made = false;
        // EEXIST means the folder appeared between the open and mkdirat; it is then opened and
        // checked like any existing one, and made stays false so its mode is left as found.
        if (next.get() < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.get(), name.constData(), kPrivateMode) == 0)
                made = true;
            else if (const int error = errno; error != EEXIST)
                return creationFailure(folder, shown, error);
            next.reset(::openat(current.get(), name.constData(), kOpenFolder | O_NOFOLLOW));
        }
        if (next.get() < 0) {
            const int error = errno;
            return openFailure(folder, current.get(), name, shown, error);
        }
        // The process's umask may have taken bits away from a folder made here.
        if (made)
            ::fchmod(next.get(), kPrivateMode);
        struct stat status = {};
        if (::fstat(next.get(), &status) != 0)
            return Failure{cannotOpenText(folder, errorText(errno)), shown};
        // Folders on the way get the looser wayProblem check; only the last must pass
        // folderProblem.
        if (const std::optional<QString> problem =
                last ? folderProblem(status, shown) : wayProblem(status, shown))
            return refusal(folder, *problem);
        // The descriptor of the holding folder goes with the result so that removeIfEmpty can
        // later remove the folder by name.
        if (last)
            return PrivateFolder(current.release(), next.release(), name, folder);
        // reset closes the previous folder's descriptor, so the walk holds at most two at a time.
        current.reset(next.release());
    }
    return Failure{}; // not reached: the last component returns above
}

Result<PrivateFolder> PrivateFolder::subfolder(const QString& name, bool create,
                                               bool exclusive) const
{
    const QString folder = joined(m_path, name);
    // A moved-from object has m_folder of -1. The name must be a single plain entry, not a path.
    if (m_folder < 0 || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return Failure{cannotOpenText(folder, errorText(EINVAL)), name};
    const QByteArray bytes = QFile::encodeName(name);
    bool made = false;
    if (create) {
        if (::mkdirat(m_folder, bytes.constData(), kPrivateMode) == 0)
            made = true;
        else if (const int error = errno; error != EEXIST || exclusive)
            return creationFailure(folder, folder, error);
    }
    Descriptor opened(::openat(m_folder, bytes.constData(), kOpenFolder | O_NOFOLLOW));
    if (opened.get() < 0) {
        const int error = errno;
        return openFailure(folder, m_folder, bytes, folder, error);
    }
    // The process's umask may have taken bits away from a folder made here.
    if (made)
        ::fchmod(opened.get(), kPrivateMode);
    struct stat status = {};
    if (::fstat(opened.get(), &status) != 0)
        return Failure{cannotOpenText(folder, errorText(errno)), folder};
    if (const std::optional<QString> problem = folderProblem(status, folder))
        return refusal(folder, *problem);
    // A duplicate of this folder's descriptor, because the new object closes its parent descriptor
    // on destruction while this one keeps its own.
    Descriptor parent(::fcntl(m_folder, F_DUPFD_CLOEXEC, 0));
    if (parent.get() < 0)
        return Failure{cannotOpenText(folder, errorText(errno)), folder};
    return PrivateFolder(parent.release(), opened.release(), bytes, folder);
}

PrivateFolder::PrivateFolder(int parent, int folder, QByteArray name, QString path)
    : m_parent(parent), m_folder(folder), m_name(std::move(name)), m_path(std::move(path))
{
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : m_parent(std::exchange(other.m_parent, -1)), m_folder(std::exchange(other.m_folder, -1)),
      m_name(std::move(other.m_name)), m_path(std::move(other.m_path))
{
}

// Swapping hands this object's old descriptors to other, which closes them when it is destroyed.
PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    std::swap(m_parent, other.m_parent);
    std::swap(m_folder, other.m_folder);
    std::swap(m_name, other.m_name);
    std::swap(m_path, other.m_path);
    return *this;
}

PrivateFolder::~PrivateFolder()
{
    if (m_folder >= 0)
        ::close(m_folder);
    if (m_parent >= 0)
        ::close(m_parent);
}

void PrivateFolder::removeFiles() const
{
    removeFilesIn(m_folder);
}

void PrivateFolder::removeContents() const
{
    removeContentsIn(m_folder);
}

bool PrivateFolder::removeIfEmpty() const
{
    if (m_folder < 0 || m_parent < 0)
        return false;
    // Only the folder that was opened goes, not whatever may have been put in its place.
    struct stat opened = {};
    struct stat named = {};
    if (::fstat(m_folder, &opened) != 0 ||
        ::fstatat(m_parent, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return false;
    // unlinkat with AT_REMOVEDIR fails on a folder that still has entries, which gives the false
    // result.
    return ::unlinkat(m_parent, m_name.constData(), AT_REMOVEDIR) == 0;
}

int makePrivateFolders(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // Each prefix up to a slash is made in turn, the search starting at index 1 so a leading slash
    // yields no empty prefix: "/home/u/.cache/mv" tries "/home", "/home/u", "/home/u/.cache", then
    // the whole path. Existing folders are accepted with their mode unchanged; the first other
    // error is returned.
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray prefix = end < 0 ? path : path.left(end);
        if (::mkdir(prefix.constData(), kPrivateMode) == 0) {
            // The process's umask may have taken bits away; set them on the folder just made,
            // never through a link.
            const int made = ::open(prefix.constData(), kOpenFolder | O_NOFOLLOW);
            if (made >= 0) {
                ::fchmod(made, kPrivateMode);
                ::close(made);
            }
        } else if (errno != EEXIST) {
            return errno;
        }
        if (end < 0)
            return 0;
    }
}

namespace {

// The names in the descriptor's folder, "." and ".." left out.
std::vector<QByteArray> entryNames(int folderDescriptor)
{
    // An open or listing that fails yields an empty list, so the removers then do nothing.
    std::vector<QByteArray> names;
    // A listing of its own, so that the folder's descriptor keeps its position and stays open.
    const int listing = ::openat(folderDescriptor, ".", kOpenFolder);
    if (listing < 0)
        return names;
    // On success the DIR owns listing and closedir closes it; only on failure is it closed here.
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// Deep enough for any folder the plug-in makes (a template's picture folders); a tree deeper
// than this was not made by it and is left alone below this depth.
constexpr int kDeepestSubfolder = 16;

// depth counts the levels below the folder first given, 0 for its own entries.
void removeEntriesIn(int folderDescriptor, bool withSubfolders, int depth)
{
    for (const QByteArray& name : entryNames(folderDescriptor)) {
        struct stat status = {};
        // An entry that disappeared since the listing is skipped.
        if (::fstatat(folderDescriptor, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            if (!withSubfolders || depth >= kDeepestSubfolder)
                continue;
            // Entered without following a link, so nothing outside the folder is touched.
            const int subfolder =
                ::openat(folderDescriptor, name.constData(), kOpenFolder | O_NOFOLLOW);
            if (subfolder < 0)
                continue;
            // Contents go first, since a folder can be removed only when empty; if anything stays
            // in it, such as entries below the depth limit, the removal fails and the folder
            // stays.
            removeEntriesIn(subfolder, true, depth + 1);
            ::close(subfolder);
            ::unlinkat(folderDescriptor, name.constData(), AT_REMOVEDIR);
            continue;
        }
        // Unlinking needs no write right on the file itself, so read-only files go as well; a
        // symbolic link goes as a link, its target stays.
        ::unlinkat(folderDescriptor, name.constData(), 0);
    }
}

} // namespace

void removeFilesIn(int folderDescriptor)
{
    // A negative descriptor, as a moved-from folder has, removes nothing.
    if (folderDescriptor >= 0)
        removeEntriesIn(folderDescriptor, false, 0);
}

void removeContentsIn(int folderDescriptor)
{
    if (folderDescriptor >= 0)
        removeEntriesIn(folderDescriptor, true, 0);
}

} // namespace mv
