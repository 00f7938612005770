#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// A folder of files that nothing may read, and proof that nothing did: the kernel reports every
// file opened in it (inotify), and a named pipe in it, which would keep a reader waiting for
// ever, is watched from a thread of its own. When something opens the pipe, the thread gives it
// a few bytes and the end of the file, so that a faulty reader returns and the test fails
// instead of hanging.
class ReadWatch
{
  public:
    // Watches `folder` (which must exist) and makes the pipe `pipeName` in it.
    ReadWatch(const QString& folder, const QString& pipeName)
        : m_pipe(QDir(folder).filePath(pipeName))
    {
        m_ready = ::mkfifo(QFile::encodeName(m_pipe).constData(), 0600) == 0;
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_ready = m_ready && m_inotify >= 0 &&
                  ::inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(),
                                      IN_OPEN | IN_ACCESS) >= 0;
        m_writer = std::thread([this] { answerReaders(); });
    }
    ~ReadWatch()
    {
        m_stop = true;
        m_writer.join();
        if (m_inotify >= 0)
            ::close(m_inotify);
    }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    bool ready() const { return m_ready; }
    const QString& pipe() const { return m_pipe; }

    // The names of the files opened or read in the folder since the last call.
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name =
                    event->len ? QFile::decodeName(event->name) : QStringLiteral(".");
                if (!names.contains(name))
                    names.append(name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        if (m_pipeOpened.exchange(false) && !names.contains(QFileInfo(m_pipe).fileName()))
            names.append(QFileInfo(m_pipe).fileName());
        return names;
    }

  private:
    void answerReaders()
    {
        const QByteArray path = QFile::encodeName(m_pipe);
        while (!m_stop) {
            // Opening for writing without waiting succeeds only while a reader has it open.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_pipeOpened = true;
                [[maybe_unused]] const ssize_t written = ::write(fd, "pipe", 4);
                ::close(fd);
            }
            ::usleep(20'000);
        }
    }

    QString m_pipe;
    bool m_ready = false;
    int m_inotify = -1;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_pipeOpened = false;
    std::thread m_writer;
};

// The current folder moved, for the object's lifetime, to a fresh one that holds only a watched
// pipe: where a relative name from outside (a picture a text names, a file's path) would be
// looked for, so that a test sees whether anything read it.
class WatchedCurrentFolder
{
  public:
    WatchedCurrentFolder() : m_previous(QDir::currentPath())
    {
        if (!m_folder.isValid())
            return;
        m_watch = std::make_unique<ReadWatch>(m_folder.path(), QStringLiteral("pipe"));
        m_moved = QDir::setCurrent(m_folder.path());
    }
    ~WatchedCurrentFolder() { QDir::setCurrent(m_previous); }
    WatchedCurrentFolder(const WatchedCurrentFolder&) = delete;
    WatchedCurrentFolder& operator=(const WatchedCurrentFolder&) = delete;

    bool ready() const { return m_moved && m_watch && m_watch->ready(); }
    ReadWatch& watch() { return *m_watch; }

  private:
    QTemporaryDir m_folder;
    QString m_previous;
    std::unique_ptr<ReadWatch> m_watch;
    bool m_moved = false;
};

} // namespace testsupport
