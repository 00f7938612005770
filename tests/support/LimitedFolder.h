#pragma once

// Folders that fail the way a full or read-only disk does, for the tests of faults that must
// lose nothing. A size-limited folder is a tmpfs mounted with "size=", which needs the
// superuser (CI runs as root); elsewhere isValid() is false and reason() says why, for QSKIP.
// A file or folder can also be made immutable (the file system's "i" attribute), which binds
// the superuser too, unlike permissions.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class LimitedFolder
{
  public:
    explicit LimitedFolder(qint64 bytes)
    {
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() != 0) {
            m_reason = QStringLiteral("mounting a size-limited folder needs the superuser");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            m_reason = QStringLiteral("cannot mount a tmpfs: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~LimitedFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    LimitedFolder(const LimitedFolder&) = delete;
    LimitedFolder& operator=(const LimitedFolder&) = delete;

    bool isValid() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path(const QString& below = QString()) const { return m_dir.path() + below; }

    // Makes the whole folder read-only, or writable again.
    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", flags, nullptr) ==
               0;
    }

    // Fills the folder with a file of zeros until the disk is full, leaving `spare` bytes free
    // (rounded to the file system's blocks).
    bool fill(const QString& name, qint64 spare = 0)
    {
        QFile file(QDir(path()).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, '\0');
        while (file.write(block) == block.size() && file.flush())
            ;
        file.close();
        if (spare > 0)
            file.resize(qMax<qint64>(0, file.size() - spare));
        return true;
    }

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

// Sets or clears the immutable attribute of a file or folder (chattr +i / -i). Nothing can
// change an immutable file, nor add or remove entries of an immutable folder, whoever asks.
inline bool setImmutable(const QString& path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace testsupport
