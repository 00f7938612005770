/*
 * Reads Microsoft cabinet archives through libmspack, with all of the library's I/O routed through
 * a System of callbacks: cabinet parts are read with plain descriptors, and each entry's output
 * goes to a Sink set just before the extract call that uses it. Cabinet::open checks that the path
 * is a regular file, opens the first part, appends continuation parts found beside it, and records
 * the entries in the same order as libmspack's file list. read decompresses one entry into memory,
 * bounded by its declared size. extractAll checks every name, the total size and any file/folder
 * clash first, then decompresses into a scratch folder inside the destination, and moves the files
 * into place only when all succeeded. Failures carry a translated message, plus a detail built
 * from libmspack's error code and the warnings it reported.
 */
#include "platform/cabinet/Cabinet.h"

#include "platform/cabinet/CabinetEntryPath.h"
#include "platform/cabinet/ConfinedFolder.h"
#include "platform/cabinet/UniqueFd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <mspack.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

// A cabinet set longer than this is not followed further (and a set that names itself as its
// own continuation ends).
constexpr int kMaxCabinetParts = 64;
// The name handed to libmspack for an entry being decompressed: its writes go to the current
// sink, never to a file of that name.
constexpr char kSinkName[] = "<entry>";

// The system's text for an errno value, decoded from the local 8-bit encoding; it only ever goes
// into a failure's detail, never its message.
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Plain English texts for libmspack's error codes, used for details rather than translated
// messages; an unknown code is shown by its number.
QString mspackErrorText(int error)
{
    switch (error) {
    case MSPACK_ERR_OPEN:
        return QStringLiteral("the file cannot be opened");
    case MSPACK_ERR_READ:
        return QStringLiteral("reading failed or the file ends early");
    case MSPACK_ERR_WRITE:
        return QStringLiteral("writing failed");
    case MSPACK_ERR_SEEK:
        return QStringLiteral("seeking failed");
    case MSPACK_ERR_NOMEMORY:
        return QStringLiteral("out of memory");
    case MSPACK_ERR_SIGNATURE:
        return QStringLiteral("no cabinet signature");
    case MSPACK_ERR_DATAFORMAT:
        return QStringLiteral("bad data format");
    case MSPACK_ERR_CHECKSUM:
        return QStringLiteral("checksum mismatch");
    case MSPACK_ERR_DECRUNCH:
        return QStringLiteral("decompression failed");
    default:
        return QStringLiteral("libmspack error %1").arg(error);
    }
}

// Where the entry being decompressed goes: memory (up to a limit) or an open file.
struct Sink
{
    // Set when the entry goes to memory; a write fails once the array would grow past limit.
    QByteArray* memory = nullptr;
    qint64 limit = 0;
    // Set, with memory null, when the entry goes to a descriptor the caller already opened and
    // keeps owning.
    int fd = -1;
};

struct Handle;

// libmspack's I/O goes through this system: cabinets are read with plain descriptors,
// output goes to the sink set for the entry, and the library's warnings are kept for the
// failure's detail instead of going to stderr.
struct System
{
    mspack_system base; // first: libmspack hands this pointer back
    // Warnings and open failures reported during libmspack calls; extract clears them before each
    // entry, and open and damaged join them into a detail.
    QStringList messages;
    Sink sink;
};

// What libmspack receives as an mspack_file: either a read descriptor opened and owned here, or
// the sink's memory array or descriptor, which is never closed here.
struct Handle
{
    System* system = nullptr;
    int fd = -1;
    bool ownsFd = false;
    QByteArray* memory = nullptr;
    qint64 limit = 0;
};

// Every mspack_file handed out by systemOpen is really a Handle, so the cast back is exact; a null
// file stays null.
Handle* handleOf(mspack_file* file)
{
    return reinterpret_cast<Handle*>(file);
}

// The system whose call is under way, for the warnings that libmspack reports without a file.
thread_local System* currentSystem = nullptr;

// Read mode opens a cabinet part with a descriptor the handle owns, and O_NONBLOCK keeps a fifo
// from blocking. Write mode accepts only kSinkName, and only while a sink is set; any other
// request returns null. A failed read open records the file name and errno text in the system's
// messages.
mspack_file* systemOpen(mspack_system* self, const char* filename, int mode)
{
    System* system = reinterpret_cast<System*>(self);
    auto* handle = new Handle;
    handle->system = system;
    if (mode == MSPACK_SYS_OPEN_READ) {
        handle->fd = ::open(filename, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        handle->ownsFd = true;
        if (handle->fd < 0) {
            system->messages.append(
                QStringLiteral("%1: %2").arg(QFile::decodeName(filename), errnoText(errno)));
            delete handle;
            return nullptr;
        }
    } else if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(filename, kSinkName) == 0 &&
               (system->sink.memory || system->sink.fd >= 0)) {
        handle->memory = system->sink.memory;
        handle->limit = system->sink.limit;
        handle->fd = system->sink.fd;
        // The sink is taken over and reset here, so each sink serves exactly one open, and every
        // extract needs a fresh sink.
        system->sink = Sink();
    } else {
        delete handle; // nothing else is ever opened
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(handle);
}

// After an entry's data ran past the end of its cabinet, libmspack keeps a null input file and
// reads from it when the next entry of the same folder is extracted: every call below treats a
// null file as one that fails.
void systemClose(mspack_file* file)
{
    Handle* handle = handleOf(file);
    if (!handle)
        return;
    // Only descriptors opened for reading are closed; a sink's descriptor belongs to the caller,
    // which in extractAll wraps it in a UniqueFd.
    if (handle->ownsFd && handle->fd >= 0)
        ::close(handle->fd);
    delete handle;
}

// Loops because a single read may return fewer bytes than asked, and retries on EINTR. A short
// count means end of file and is returned as is; -1 means an error. A memory sink cannot be read
// from.
int systemRead(mspack_file* file, void* buffer, int bytes)
{
    Handle* handle = handleOf(file);
    if (!handle || handle->fd < 0 || handle->memory)
        return -1;
    int done = 0;
    while (done < bytes) {
        const ssize_t n =
            ::read(handle->fd, static_cast<char*>(buffer) + done, size_t(bytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += int(n);
    }
    return done;
}

// A memory write is refused whole when it would pass the limit, so an entry whose data runs longer
// than declared fails instead of growing the array: with a limit of 100 and 90 bytes stored, a
// 20-byte write returns -1. A descriptor write loops until every byte is written and retries on
// EINTR; a write of zero bytes counts as failure, so the loop cannot spin.
int systemWrite(mspack_file* file, void* buffer, int bytes)
{
    Handle* handle = handleOf(file);
    if (!handle)
        return -1;
    if (handle->memory) {
        if (handle->memory->size() + bytes > handle->limit)
            return -1;
        handle->memory->append(static_cast<const char*>(buffer), bytes);
        return bytes;
    }
    int done = 0;
    while (done < bytes) {
        const ssize_t n =
            ::write(handle->fd, static_cast<const char*>(buffer) + done, size_t(bytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        done += int(n);
    }
    return done;
}

// Only read descriptors can seek; memory sinks refuse. Any mode other than start or current is
// taken as seeking from the end. Returns 0 on success and -1 on failure.
int systemSeek(mspack_file* file, off_t offset, int mode)
{
    Handle* handle = handleOf(file);
    if (!handle || handle->memory || handle->fd < 0)
        return -1;
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                       : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                     : SEEK_END;
    return ::lseek(handle->fd, offset, whence) < 0 ? -1 : 0;
}

// For memory, the position is the number of bytes stored so far, since writes only ever append.
off_t systemTell(mspack_file* file)
{
    Handle* handle = handleOf(file);
    if (!handle)
        return -1;
    if (handle->memory)
        return off_t(handle->memory->size());
    return ::lseek(handle->fd, 0, SEEK_CUR);
}

// The text is formatted into a 512-byte buffer, so a longer warning is cut short. With no file,
// the thread's current system receives it; with no current system either, it is dropped.
void systemMessage(mspack_file* file, const char* format, ...)
{
    System* system = file ? handleOf(file)->system : currentSystem;
    if (!system)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    system->messages.append(QString::fromLocal8Bit(text));
}

void* systemAlloc(mspack_system*, size_t bytes)
{
    return std::malloc(bytes);
}

void systemFree(void* pointer)
{
    std::free(pointer);
}

// libmspack passes the source first; memmove also copes with ranges that overlap.
void systemCopy(void* source, void* destination, size_t bytes)
{
    std::memmove(destination, source, bytes);
}

// The text after the last "\", "/" or ":" of a name stored in a cabinet's header.
QString bareName(const char* stored)
{
    const QString name = QString::fromLatin1(stored);
    // cut stays -1 when no separator occurs, so mid(0) keeps the whole name. For "disk\b.cab", cut
    // is 4 and the result is "b.cab"; a continuation name therefore cannot name a file outside the
    // first part's folder.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == u'\\' || name.at(i) == u'/' || name.at(i) == u':')
            cut = i;
    }
    return name.mid(cut + 1);
}

// The file called `name` in folder, its letter case ignored (a cabinet set names its parts
// as a system that ignores case would); empty when there is none.
QString siblingFile(const QDir& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    // The exact name is tried first; the folder is listed only when it is not a file there.
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    // With several case variants, the first one in the listing's name order wins.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return {};
}

QString entryName(const mscabd_file* file)
{
    // Names flagged as UTF-8 in the cabinet are decoded as UTF-8; all others as Latin-1.
    if (file->attribs & MSCAB_ATTRIB_UTF_NAME)
        return QString::fromUtf8(file->filename);
    return QString::fromLatin1(file->filename);
}

// Sets the thread's current system for the duration of one libmspack call.
class CurrentSystem
{
  public:
    // Saving the previous value lets nested scopes restore it in turn.
    explicit CurrentSystem(System* system) : m_previous(currentSystem) { currentSystem = system; }
    ~CurrentSystem() { currentSystem = m_previous; }

  private:
    System* m_previous;
};

// A scratch folder inside the destination, removed with whatever is left in it.
class ScratchFolder
{
  public:
    // Unlinks only the names recorded with add, then removes the folder itself. Files already
    // moved out by extractAll are gone, so their unlink has nothing to remove.
    ~ScratchFolder()
    {
        if (!m_fd.valid())
            return;
        for (const QByteArray& name : std::as_const(m_files))
            ::unlinkat(m_fd.get(), name.constData(), 0);
        ::unlinkat(m_parent, m_name.constData(), AT_REMOVEDIR);
    }

    // Tries up to 100 random names, ".unpack-" followed by a base-36 number, each made with mode
    // 0700 relative to parent; only EEXIST leads to another try. The folder is opened with
    // O_NOFOLLOW, and later openat calls use that descriptor. Failures carry only a detail;
    // callers supply the message.
    Status create(int parent)
    {
        m_parent = parent;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                ".unpack-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            if (::mkdirat(parent, name.constData(), 0700) == 0) {
                m_name = name;
                m_fd.reset(::openat(parent, name.constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!m_fd.valid())
                    return Failure{QString(), errnoText(errno)};
                return {};
            }
            if (errno != EEXIST)
                return Failure{QString(), errnoText(errno)};
        }
        return Failure{QString(), QStringLiteral("no free scratch folder name")};
    }

    int fd() const { return m_fd.get(); }
    void add(const QByteArray& name) { m_files.append(name); }

  private:
    int m_parent = -1;
    QByteArray m_name;
    UniqueFd m_fd;
    QList<QByteArray> m_files;
};

} // namespace

// libmspack's state for one Cabinet: the System and its callbacks, the decompressor, the first
// part (to which continuation parts are appended), and the mscabd_file pointers in the same order
// as the Cabinet's entries.
struct Cabinet::Library
{
    System system = {};
    mscab_decompressor* decompressor = nullptr;
    mscabd_cabinet* first = nullptr;
    std::list<std::string> partNames; // libmspack keeps pointers into these until closed
    QList<mscabd_file*> files;        // parallel to entries

    // The callbacks are filled in before the decompressor is created with a pointer to
    // system.base. The decompressor is null when libmspack cannot start, which Cabinet::open
    // checks.
    Library()
    {
        system.base.open = systemOpen;
        system.base.close = systemClose;
        system.base.read = systemRead;
        system.base.write = systemWrite;
        system.base.seek = systemSeek;
        system.base.tell = systemTell;
        system.base.message = systemMessage;
        system.base.alloc = systemAlloc;
        system.base.free = systemFree;
        system.base.copy = systemCopy;
        system.base.null_ptr = nullptr;
        decompressor = mspack_create_cab_decompressor(&system.base);
    }

    // The first part is closed before the decompressor that opened it is destroyed.
    ~Library()
    {
        if (first)
            decompressor->close(decompressor, first); // closes the appended parts too
        if (decompressor)
            mspack_destroy_cab_decompressor(decompressor);
    }

    mscabd_cabinet* openPart(const QString& path)
    {
        // The path is stored before the call because libmspack keeps the char pointer; warnings
        // from the open go to this system.
        partNames.push_back(QFile::encodeName(path).toStdString());
        CurrentSystem current(&system);
        return decompressor->open(decompressor, partNames.back().c_str());
    }

    int lastError() { return decompressor->last_error(decompressor); }

    // Extracts one entry into the sink already set.
    int extract(int index)
    {
        CurrentSystem current(&system);
        system.messages.clear();
        const int error = decompressor->extract(decompressor, files.at(index), kSinkName);
        // Cleared even when libmspack never opened the sink, so a sink left over from a failed
        // extract cannot receive the next entry's output.
        system.sink = Sink();
        return error;
    }
};

Cabinet::Cabinet() : m_library(std::make_unique<Library>()) {}

Cabinet::~Cabinet() = default;

// Checks the path with a descriptor of its own before libmspack sees it, then opens the first part
// and follows the set. The entries are taken from the first part's file list after all appends.
Result<std::unique_ptr<Cabinet>> Cabinet::open(const QString& path)
{
    // Without O_NONBLOCK a pipe named like a package would block the window for ever.
    const UniqueFd probe(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!probe.valid())
        return Failure{
            QCoreApplication::translate("mv::Cabinet", "The file \"%1\" cannot be opened.")
                .arg(path),
            errnoText(errno)};
    struct stat info = {};
    // A directory, device or fifo is refused here; probe closes the descriptor whenever open
    // returns.
    if (::fstat(probe.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Failure{
            QCoreApplication::translate("mv::Cabinet", "The file \"%1\" is not a cabinet.")
                .arg(path),
            QStringLiteral("not a regular file")};

    std::unique_ptr<Cabinet> cabinet(new Cabinet);
    cabinet->m_path = path;
    Library& library = *cabinet->m_library;
    if (!library.decompressor)
        return Failure{
            QCoreApplication::translate("mv::Cabinet", "The file \"%1\" cannot be opened.")
                .arg(path),
            QStringLiteral("libmspack cannot start")};
    library.first = library.openPart(path);
    if (!library.first) {
        const int error = library.lastError();
        QString detail = mspackErrorText(error);
        if (!library.system.messages.isEmpty())
            detail += QStringLiteral(" (%1)").arg(library.system.messages.join(u"; "));
        // MSPACK_ERR_OPEN means the file could not be opened; any other error is reported as not a
        // cabinet, with libmspack's warnings appended to the detail.
        if (error == MSPACK_ERR_OPEN)
            return Failure{
                QCoreApplication::translate("mv::Cabinet", "The file \"%1\" cannot be opened.")
                    .arg(path),
                detail};
        return Failure{
            QCoreApplication::translate("mv::Cabinet", "The file \"%1\" is not a cabinet.")
                .arg(path),
            detail};
    }

    // Continuation cabinets lie beside the first one.
    const QDir folder = QFileInfo(path).absoluteDir();
    // Comparing canonical paths catches a set that leads back to a part already opened, even
    // through another spelling of the path or a link.
    QSet<QString> parts{QFileInfo(path).canonicalFilePath()};
    mscabd_cabinet* last = library.first;
    // At most kMaxCabinetParts parts in all, the first included. The loop ends quietly at a
    // missing, repeated, unopenable or unappendable part, and the entries of the parts already
    // joined are still listed.
    while ((last->flags & MSCAB_HDR_NEXTCAB) && last->nextname && parts.size() < kMaxCabinetParts) {
        const QString nextPath = siblingFile(folder, bareName(last->nextname));
        const QString canonical = QFileInfo(nextPath).canonicalFilePath();
        if (nextPath.isEmpty() || parts.contains(canonical))
            break;
        parts.insert(canonical);
        mscabd_cabinet* next = library.openPart(nextPath);
        if (!next)
            break;
        CurrentSystem current(&library.system);
        if (library.decompressor->append(library.decompressor, last, next) != MSPACK_ERR_OK) {
            // A part that libmspack refuses to append is not linked to first, so closing first in
            // the destructor would not reach it; it is closed here.
            library.decompressor->close(library.decompressor, next);
            break;
        }
        last = next;
    }

    // Each entry's mscabd_file is kept at the same index in library.files, which read and
    // extractAll pass to extract.
    for (mscabd_file* file = library.first->files; file; file = file->next) {
        library.files.append(file);
        cabinet->m_entries.append(CabinetEntry{entryName(file), file->length});
    }
    return cabinet;
}

// A file that cannot be opened is a failure the user hears about; any other reason open fails,
// including not being a regular file, just gives false.
Result<bool> Cabinet::isCabinet(const QString& path)
{
    const UniqueFd probe(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!probe.valid())
        return Failure{
            QCoreApplication::translate("mv::Cabinet", "The file \"%1\" cannot be opened.")
                .arg(path),
            errnoText(errno)};
    return open(path).ok();
}

// Visits the entries in cabinet order; the visitor sets stop to end the walk early.
void Cabinet::forEachEntry(const CabinetEntryVisitor& visit) const
{
    bool stop = false;
    for (const CabinetEntry& entry : m_entries) {
        visit(entry, stop);
        if (stop)
            return;
    }
}

int Cabinet::lastIndexOf(const QString& name, Qt::CaseSensitivity cs) const
{
    // The search runs from the end, so of duplicate names the later entry's index is returned; -1
    // when none matches.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).name.compare(name, cs) == 0)
            return int(i);
    }
    return -1;
}

// Uses the warnings left by the last libmspack call, which extract cleared before it began.
Failure Cabinet::damaged(int error) const
{
    QString detail = mspackErrorText(error);
    if (!m_library->system.messages.isEmpty())
        detail += QStringLiteral(" (%1)").arg(m_library->system.messages.join(u"; "));
    return Failure{
        QCoreApplication::translate("mv::Cabinet", "The cabinet \"%1\" is damaged.").arg(m_path),
        detail};
}

Result<QByteArray> Cabinet::read(int index, qint64 maxSize) const
{
    Q_ASSERT(index >= 0 && index < m_entries.size());
    const CabinetEntry& entry = m_entries.at(index);
    // Refused before any decompression when the declared size exceeds maxSize.
    if (qint64(entry.size) > maxSize)
        return Failure{
            QCoreApplication::translate("mv::Cabinet", "The entry \"%1\" of \"%2\" is too large.")
                .arg(entry.name, m_path),
            QStringLiteral("%1 bytes, at most %2").arg(entry.size).arg(maxSize)};
    QByteArray data;
    data.reserve(qsizetype(entry.size));
    // The limit is the declared size, so data running longer makes the write fail, and data
    // running shorter is caught by the size check below.
    m_library->system.sink = Sink{&data, qint64(entry.size), -1};
    const int error = m_library->extract(index);
    if (error != MSPACK_ERR_OK)
        return damaged(error);
    if (data.size() != qsizetype(entry.size))
        return damaged(MSPACK_ERR_READ);
    return data;
}

Result<QStringList> Cabinet::extractAll(const QString& destination,
                                        const CabinetEntryFilter& keep) const
{
    const auto cannotUnpack = [&](const QString& detail) {
        return Failure{QCoreApplication::translate(
                           "mv::Cabinet", "The cabinet \"%1\" cannot be unpacked into \"%2\".")
                           .arg(m_path, destination),
                       detail};
    };

    // Every name is checked before anything is written: one name that leaves the folder
    // makes the whole cabinet fail.
    struct Planned
    {
        int index;
        QString relativePath;
    };
    QList<Planned> plan;
    qint64 total = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const CabinetEntry& entry = m_entries.at(i);
        // cabinetEntryPath decides each relative path; both its message and its detail go into
        // this failure's detail.
        Result<QString> relativePath = cabinetEntryPath(entry.name);
        if (!relativePath)
            return Failure{QCoreApplication::translate("mv::Cabinet",
                                                       "The cabinet \"%1\" holds a file that "
                                                       "would be written outside its folder.")
                               .arg(m_path),
                           relativePath.failure().message + u' ' + relativePath.failure().detail};
        // Entries the filter drops are neither counted nor written, but their names were still
        // checked above.
        if (keep && !keep(entry, *relativePath))
            continue;
        total += entry.size;
        plan.append(Planned{int(i), *relativePath});
    }
    // The cap applies to the declared sizes of the kept entries and is judged before anything is
    // decompressed.
    if (total > kMaxExtractedBytes)
        return Failure{
            QCoreApplication::translate("mv::Cabinet", "The cabinet \"%1\" is too large to unpack.")
                .arg(m_path),
            QStringLiteral("%1 bytes").arg(total)};

    // A name that is both a file and a folder on another entry's path cannot be written.
    QSet<QString> files;
    QSet<QString> folders;
    for (const Planned& planned : std::as_const(plan)) {
        files.insert(planned.relativePath);
        // Each prefix ending before a slash is a folder: "a/b/c" adds "a" and "a/b". A slash at
        // position 0 ends the loop.
        for (qsizetype slash = planned.relativePath.indexOf(u'/'); slash > 0;
             slash = planned.relativePath.indexOf(u'/', slash + 1))
            folders.insert(planned.relativePath.left(slash));
    }
    // For example, one entry named "a" and another named "a/b" make the cabinet fail before
    // anything is written.
    for (const QString& file : std::as_const(files)) {
        if (folders.contains(file))
            return cannotUnpack(QStringLiteral("\"%1\" is both a file and a folder").arg(file));
    }

    Result<ConfinedFolder> target = ConfinedFolder::open(destination);
    if (!target)
        return cannotUnpack(target.failure().detail);
    // Every target path is checked before the scratch folder is made, so a refusal comes before
    // any entry is decompressed.
    for (const Planned& planned : std::as_const(plan)) {
        const Status writable = target->checkWritable(planned.relativePath);
        if (!writable)
            return cannotUnpack(writable.failure().detail);
    }

    // Entries are decompressed under the names 0, 1, 2 and so on, after their positions in the
    // plan, inside a scratch folder in the destination. A damaged entry therefore fails before any
    // final path is touched, and the scratch folder goes away when the function returns.
    ScratchFolder scratch;
    if (Status made = scratch.create(target->fd()); !made)
        return cannotUnpack(made.failure().detail);
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const QByteArray name = QByteArray::number(i);
        // O_EXCL and O_NOFOLLOW refuse a name that already exists, a link included.
        const int fd = ::openat(scratch.fd(), name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return cannotUnpack(errnoText(errno));
        scratch.add(name);
        // output closes the descriptor when this iteration ends; the sink only borrows it.
        UniqueFd output(fd);
        m_library->system.sink = Sink{nullptr, 0, fd};
        const int error = m_library->extract(plan.at(i).index);
        if (error != MSPACK_ERR_OK)
            return damaged(error);
        struct stat info = {};
        // The file written must be exactly the declared size; an entry that comes out shorter is
        // reported as damaged.
        if (::fstat(fd, &info) != 0 || info.st_size != off_t(m_entries.at(plan.at(i).index).size))
            return damaged(MSPACK_ERR_READ);
    }

    QStringList written;
    // Moves happen in plan order, only after every entry decompressed; a failed move returns with
    // the earlier entries already in place.
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const Status moved =
            target->moveIn(scratch.fd(), QByteArray::number(i), plan.at(i).relativePath);
        if (!moved)
            return cannotUnpack(moved.failure().detail);
        // The list holds the entry names as stored in the cabinet, not the relative paths they
        // were written to.
        written.append(m_entries.at(plan.at(i).index).name);
    }
    return written;
}

Result<bool> isCabinet(const QString& path)
{
    return Cabinet::isCabinet(path);
}

Status forEachCabinetEntry(const QString& path, const CabinetEntryVisitor& visit)
{
    // The cabinet is opened only for the walk and closed on return.
    Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(path);
    if (!cabinet)
        return cabinet.failure();
    (*cabinet)->forEachEntry(visit);
    return {};
}

Status extractCabinet(const QString& path, const QString& destination)
{
    Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(path);
    if (!cabinet)
        return cabinet.failure();
    // Every entry is unpacked, since no filter is given.
    Result<QStringList> written = (*cabinet)->extractAll(destination);
    if (!written)
        return written.failure();
    return {};
}

} // namespace mv
