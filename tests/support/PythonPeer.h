#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A helper script run with Debian's Python (/usr/bin/python3, which has Debian's packages) that
// listens on the loopback interface and prints "PORT <number>" once it accepts connections.
namespace testsupport {

class PythonPeer
{
  public:
    ~PythonPeer();

    // Starts the script and waits for its port; false with an error text when it does not come.
    bool start(const QString& script, const QStringList& arguments, QString* error);
    quint16 port() const { return m_port; }
    // Waits for the script to end by itself; kills it after the time limit. Returns its exit code
    // (-1 when it had to be killed).
    int finish(int timeoutMs = 10000);
    void stop();
    QString errorOutput();

  private:
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace testsupport
