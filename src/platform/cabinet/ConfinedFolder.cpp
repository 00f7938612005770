/*
 * Reaches files only through an open folder descriptor. Each operation first checks the path with
 * confinedPathElements. It then walks the folders with openParent, one openat with O_NOFOLLOW per
 * element, and acts on the last element relative to the descriptor of the folder that holds it.
 * checkWritable can run as a dry run before moveIn, which creates the missing folders and renames
 * a finished file into place. readFile can fall back to a lookup that ignores letter case, and
 * removeFile also prunes folders left empty.
 */
#include "platform/cabinet/ConfinedFolder.h"

#include "platform/cabinet/CabinetEntryPath.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The name in the open folder `folder` that equals `name` without regard to letter case; of
// several, the first in byte order, so that the answer does not depend on the listing order.
QByteArray findIgnoringCase(int folder, const QByteArray& name)
{
    // fdopendir takes ownership of the descriptor it is given and closedir closes it, so the
    // listing works on a duplicate and the caller's folder stays open.
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (listed < 0)
        return {};
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return {};
    }
    const QString wanted = QFile::decodeName(name);
    QByteArray found;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray candidate(entry->d_name);
        if (candidate == "." || candidate == "..")
            continue;
        // Ties are broken by byte order: with "A.txt" and "a.txt" both present, asking for "A.TXT"
        // yields "A.txt", because 'A' (0x41) sorts before 'a' (0x61).
        if (QFile::decodeName(candidate).compare(wanted, Qt::CaseInsensitive) == 0 &&
            (found.isEmpty() || candidate < found))
            found = candidate;
    }
    ::closedir(dir);
    return found;
}

int openAt(int folder, const QByteArray& name, int flags, bool ignoreCase)
{
    // With O_NOFOLLOW a symbolic link as the last element fails with ELOOP instead of being
    // followed.
    int fd = ::openat(folder, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    // Only a name that does not exist is looked up again; a link (ELOOP) or another error is not
    // rescued by the case-insensitive search.
    if (fd < 0 && errno == ENOENT && ignoreCase) {
        const QByteArray other = findIgnoringCase(folder, name);
        if (!other.isEmpty())
            fd = ::openat(folder, other.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
        else
            errno = ENOENT;
    }
    return fd;
}

} // namespace

Result<ConfinedFolder> ConfinedFolder::open(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failure{
            QCoreApplication::translate("mv::ConfinedFolder", "The folder \"%1\" cannot be opened.")
                .arg(folder),
            errnoText(errno)};
    return ConfinedFolder(UniqueFd(fd), folder);
}

Failure ConfinedFolder::failure(const QString& relativePath, const QString& why) const
{
    return Failure{QCoreApplication::translate("mv::ConfinedFolder",
                                               "The file \"%1\" in \"%2\" cannot be used.")
                       .arg(relativePath, m_path),
                   why};
}

Result<UniqueFd> ConfinedFolder::openParent(const QStringList& elements, bool create,
                                            bool ignoreCase, QByteArray* leaf) const
{
    // The walk starts from a duplicate of the folder's descriptor so that reset(next) closes each
    // folder passed through without closing m_fd.
    UniqueFd current(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!current.valid())
        return Failure{QString(), errnoText(errno)};
    // The last element is left for the caller: for "a/b/c.txt" this opens a, then b, and leaf
    // becomes "c.txt". A one-element path returns the duplicate of the folder itself.
    for (qsizetype i = 0; i + 1 < elements.size(); ++i) {
        const QByteArray name = QFile::encodeName(elements.at(i));
        int next = openAt(current.get(), name, O_RDONLY | O_DIRECTORY, ignoreCase);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST is tolerated when the folder appeared between the failed open and mkdirat.
            // The reopen does not ignore case, so it lands on the exact name just made.
            if (::mkdirat(current.get(), name.constData(), 0777) != 0 && errno != EEXIST)
                return Failure{QString(), QStringLiteral("cannot create the folder \"%1\": %2")
                                              .arg(elements.at(i), errnoText(errno))};
            next = openAt(current.get(), name, O_RDONLY | O_DIRECTORY, false);
        }
        if (next < 0) {
            const int error = errno;
            // ELOOP comes from O_NOFOLLOW meeting a link, and ENOTDIR from O_DIRECTORY meeting a
            // file.
            if (error == ELOOP || error == ENOTDIR)
                return Failure{QString(), QStringLiteral("\"%1\" is a link or a file, not a folder")
                                              .arg(elements.mid(0, i + 1).join(u'/'))};
            return Failure{QString(), errnoText(error)};
        }
        current.reset(next);
    }
    *leaf = QFile::encodeName(elements.back());
    return current;
}

Result<QByteArray> ConfinedFolder::readFile(const QString& relativePath, qint64 maxSize,
                                            bool ignoreCase) const
{
    const QStringList elements = confinedPathElements(relativePath);
    if (elements.isEmpty())
        return failure(relativePath, QStringLiteral("not a path inside the folder"));
    QByteArray leaf;
    Result<UniqueFd> parent = openParent(elements, false, ignoreCase, &leaf);
    if (!parent)
        return failure(relativePath, parent.failure().detail);
    // O_NONBLOCK: opening a named pipe planted under the name must not wait for a writer.
    UniqueFd file(openAt(parent->get(), leaf, O_RDONLY | O_NONBLOCK, ignoreCase));
    if (!file.valid())
        return failure(relativePath,
                       errno == ELOOP ? QStringLiteral("a symbolic link") : errnoText(errno));
    // The type and size checks use the open descriptor, not the name, so they describe the very
    // file that will be read.
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0)
        return failure(relativePath, errnoText(errno));
    if (!S_ISREG(info.st_mode))
        return failure(relativePath, QStringLiteral("not a regular file"));
    // The size is checked before anything is allocated.
    if (info.st_size > maxSize)
        return failure(relativePath, QStringLiteral("larger than %1 bytes").arg(maxSize));

    // Reads until st_size bytes are in or the file ends early. A file that shrank is truncated to
    // what arrived, and one that grew is still cut at st_size, which already passed the maxSize
    // check.
    QByteArray data(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(file.get(), data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(relativePath, errnoText(errno));
        if (n == 0)
            break;
        done += n;
    }
    data.truncate(done);
    return data;
}

bool ConfinedFolder::removeFile(const QString& relativePath) const
{
    const QStringList elements = confinedPathElements(relativePath);
    if (elements.isEmpty())
        return false;
    QByteArray leaf;
    Result<UniqueFd> parent = openParent(elements, false, false, &leaf);
    // With flags 0, unlinkat removes a file or a link but fails on a folder.
    if (!parent || ::unlinkat(parent->get(), leaf.constData(), 0) != 0)
        return false;
    // Folders the file lay in go too when nothing else is left in them.
    for (qsizetype depth = elements.size() - 1; depth > 0; --depth) {
        Result<UniqueFd> holder = openParent(elements.mid(0, depth), false, false, &leaf);
        if (!holder || ::unlinkat(holder->get(), leaf.constData(), AT_REMOVEDIR) != 0)
            break;
    }
    return true;
}

Status ConfinedFolder::checkWritable(const QString& relativePath) const
{
    const QStringList elements = confinedPathElements(relativePath);
    if (elements.isEmpty())
        return failure(relativePath, QStringLiteral("not a path inside the folder"));
    // A name the file system cannot hold would fail only when it is moved in, after the folders
    // before it were made.
    for (const QString& element : elements) {
        // NAME_MAX limits each element in bytes after encoding, so a name of many multibyte
        // characters can fail here.
        if (QFile::encodeName(element).size() > NAME_MAX)
            return failure(relativePath, errnoText(ENAMETOOLONG));
    }
    UniqueFd current(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
    // The walk stops at the first missing folder, since moveIn will create that folder and every
    // folder after it.
    for (qsizetype i = 0; i + 1 < elements.size(); ++i) {
        const int next =
            openAt(current.get(), QFile::encodeName(elements.at(i)), O_RDONLY | O_DIRECTORY, false);
        if (next < 0 && errno == ENOENT)
            return {}; // the rest of the way is made new
        if (next < 0)
            return failure(relativePath,
                           errno == ELOOP || errno == ENOTDIR
                               ? QStringLiteral("\"%1\" is a link or a file, not a folder")
                                     .arg(elements.mid(0, i + 1).join(u'/'))
                               : errnoText(errno));
        current.reset(next);
    }
    struct stat info = {};
    // The leaf is examined without following links. A file or a link there is acceptable because
    // renameat replaces it; only a real folder blocks the move.
    if (::fstatat(current.get(), QFile::encodeName(elements.back()).constData(), &info,
                  AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(info.st_mode))
        return failure(relativePath, QStringLiteral("a folder is in the way"));
    return {};
}

Status ConfinedFolder::moveIn(int fromFolder, const QByteArray& name,
                              const QString& relativePath) const
{
    const QStringList elements = confinedPathElements(relativePath);
    if (elements.isEmpty())
        return failure(relativePath, QStringLiteral("not a path inside the folder"));
    QByteArray leaf;
    // Folders are created as needed, and case is not ignored, so a written file always gets
    // exactly the name given.
    Result<UniqueFd> parent = openParent(elements, true, false, &leaf);
    if (!parent)
        return failure(relativePath, parent.failure().detail);
    // renameat replaces whatever file or link sits at the leaf in one step. It needs both folders
    // on the same file system, which is why the scratch folder lies inside the destination.
    if (::renameat(fromFolder, name.constData(), parent->get(), leaf.constData()) != 0)
        return failure(relativePath, errnoText(errno));
    return {};
}

} // namespace mv
