/*
 * Copies a file through raw descriptors, trying in turn a FICLONE clone, copy_file_range, and a
 * plain read-and-write loop. copyFileContents opens the source and creates the destination
 * exclusively with mode 0600; Descriptor closes both on every return path. When the copy fails,
 * the errno text is saved and the half-written destination is unlinked.
 */
#include "tools/mailvane-send/FileCopy.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace mv {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor
{
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

bool copyByReading(int in, int out)
{
    // A 1 MiB buffer is allocated for each call.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may put out fewer bytes than asked, so it is repeated until the whole chunk is
        // written; an EINTR adds nothing and retries.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += put > 0 ? put : 0;
        }
    }
}

// False with errno set; errors that only mean "not here" leave *fallBack set.
bool copyInKernel(int in, int out, bool* fallBack)
{
    for (;;) {
        // Null offsets make the kernel advance both file positions; each call moves at most 1 GiB,
        // and 0 means the end of the source.
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        *fallBack = errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP;
        return false;
    }
}

bool copyContents(int in, int out)
{
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    bool fallBack = false;
    if (copyInKernel(in, out, &fallBack))
        return true;
    // Nothing was written when the kernel refused at once; start over to be sure.
    return fallBack && ::lseek(in, 0, SEEK_SET) == 0 && ::ftruncate(out, 0) == 0 &&
           ::lseek(out, 0, SEEK_SET) == 0 && copyByReading(in, out);
}

} // namespace

QString copyFileContents(const QString& source, const QString& destination)
{
    const Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return QStringLiteral("Cannot read %1: %2")
            .arg(source, QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray target = QFile::encodeName(destination);
    const Descriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return QStringLiteral("Cannot write %1: %2")
            .arg(destination, QString::fromLocal8Bit(std::strerror(errno)));
    if (copyContents(in.get(), out.get()))
        return {};
    // errno is read before unlink, which could overwrite it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    ::unlink(target.constData());
    return QStringLiteral("Cannot copy %1: %2").arg(source, reason);
}

} // namespace mv
