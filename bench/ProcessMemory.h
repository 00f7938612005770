#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

// What the window benchmarks measure between steps: the process's resident memory, and time for
// the window system and worker threads to deliver what they have.
namespace bench {

inline long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A file of /proc has no size: read it whole rather than up to its end.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

inline void settle(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace bench
