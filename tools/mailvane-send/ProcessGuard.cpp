#include "tools/mailvane-send/ProcessGuard.h"

#include "tools/mailvane-send/ExitStatus.h"

#include <QFile>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mv::processGuard {

namespace {

volatile std::sig_atomic_t stopSignals = 0;

// Written before it is published, read only from the signal handler.
char folderPath[PATH_MAX];
std::atomic<bool> folderSet{false};

// The records getdents64 fills (linux_dirent64 of getdents(2)).
struct DirectoryEntry
{
    ino64_t inode;
    off64_t offset;
    unsigned short length;
    unsigned char type;
    char name[];
};

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Empties the open folder, one level of subfolders included, with async-signal-safe calls only.
// Never follows a link: entries are removed through the folder's descriptor.
void emptyFolder(int folder, int depth)
{
    alignas(DirectoryEntry) char buffer[4096];
    for (;;) {
        const long got = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
            at += entry->length;
            if (isDotOrDotDot(entry->name))
                continue;
            if (unlinkat(folder, entry->name, 0) == 0 || depth == 0)
                continue;
            const int inner =
                openat(folder, entry->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                emptyFolder(inner, depth - 1);
                close(inner);
                unlinkat(folder, entry->name, AT_REMOVEDIR);
            }
        }
    }
}

void removeWorkingFolder()
{
    if (!folderSet.load())
        return;
    // Anything still being written meanwhile is caught by trying again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int folder = open(folderPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            return;
        emptyFolder(folder, 1);
        close(folder);
        if (rmdir(folderPath) == 0)
            return;
    }
}

void onStopSignal(int signal)
{
    if (stopSignals == 0) {
        stopSignals = 1;
        return; // the run sees it at its next look and cleans up on its way out
    }
    removeWorkingFolder();
    _exit(kExitStatusOfSignal + signal);
}

} // namespace

void install()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal); // one handler at a time
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool stopRequested()
{
    return stopSignals != 0;
}

void setWorkingFolder(const QString& path)
{
    folderSet.store(false);
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || encoded.size() >= qsizetype(sizeof folderPath))
        return;
    std::memcpy(folderPath, encoded.constData(), size_t(encoded.size()) + 1);
    folderSet.store(true);
}

bool makeUndumpable()
{
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

} // namespace mv::processGuard
