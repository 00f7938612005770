#include "host/imageservices/PictureFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

Status openPictureFile(QFile& file, const QString& path)
{
    const auto refuse = [&](const QString& why) {
        return Status(Failure{
            QCoreApplication::translate("mv::PictureFile", "Cannot read %1: %2").arg(path, why),
            why});
    };
    // O_NONBLOCK: opening a pipe waits for a writer, which may never come.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return refuse(qt_error_string(errno));
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(QCoreApplication::translate("mv::PictureFile", "not a regular file"));
    }
    // Reads from a regular file never wait; the flag only mattered for the opening.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return {};
}

bool isReadablePictureFile(const QString& path)
{
    QFile file;
    return openPictureFile(file, path).ok();
}

} // namespace mv
