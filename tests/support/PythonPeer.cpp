/*
 * Runs a Python helper script as a child process and learns its port from the first line the
 * script prints on standard output. start launches the script and blocks until that line arrives.
 * finish waits for the script to exit on its own. stop, which the destructor also calls, ends it
 * with a terminate and then, if needed, a kill.
 */
#include "tests/support/PythonPeer.h"

#include <QDeadlineTimer>

namespace testsupport {

PythonPeer::~PythonPeer()
{
    stop();
}

bool PythonPeer::start(const QString& script, const QStringList& arguments, QString* error)
{
    m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("cannot start %1: %2").arg(script, m_process.errorString());
        return false;
    }
    // The first line must arrive within 20 seconds, polled in 100 ms steps; a script that exits
    // before printing it fails at once, with its standard error as the reason.
    const QDeadlineTimer deadline(20000);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            *error = QStringLiteral("%1 gave no port: %2").arg(script, errorOutput());
            return false;
        }
        m_process.waitForReadyRead(100);
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        *error = QStringLiteral("%1 said %2").arg(script, QString::fromUtf8(line));
        return false;
    }
    // The text after "PORT " is read as a number; toUInt gives 0 for anything that is not one, and
    // port() then returns 0.
    m_port = quint16(line.mid(5).toUInt());
    return true;
}

int PythonPeer::finish(int timeoutMs)
{
    // A script that has already exited gives its exit code at once; -1 is returned only when it
    // was still running after timeoutMs and had to be stopped.
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitCode();
    if (m_process.waitForFinished(timeoutMs))
        return m_process.exitCode();
    stop();
    return -1;
}

void PythonPeer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate comes first; only a process still alive after 3 seconds is killed.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString PythonPeer::errorOutput()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

} // namespace testsupport
