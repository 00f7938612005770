#include "tools/mailvane-config/SecretInput.h"

#include "platform/WipeSecret.h"

#include <cerrno>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace mv {

namespace {

// Turns terminal echo off for its lifetime.
class EchoOff
{
  public:
    EchoOff()
    {
        m_active = ::tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff()
    {
        if (m_active)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    termios m_saved{};
    bool m_active = false;
};

// Reads byte by byte straight from the descriptor: no stream buffer keeps a copy of the secret,
// and nothing after its line is taken from the input. The buffer grows by hand so that every
// block that held part of the secret is wiped before it is freed.
QByteArray readLine()
{
    QByteArray line;
    line.reserve(256);
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == '\n')
            break;
        if (line.size() + 1 >= line.capacity()) {
            QByteArray larger;
            larger.reserve(line.capacity() * 2);
            larger.append(line);
            wipeSecret(line);
            line.swap(larger);
        }
        line.append(byte);
    }
    byte = 0;
    if (line.endsWith('\r'))
        line.chop(1); // the byte stays in the block, which the caller wipes whole
    return line;
}

QString takeText(QByteArray& line)
{
    const ScopedWipe wipeLine(line);
    return QString::fromUtf8(line);
}

} // namespace

QString readSecretLine(const QString& prompt)
{
    if (!::isatty(STDIN_FILENO)) {
        QByteArray line = readLine();
        return takeText(line);
    }
    std::cerr << prompt.toStdString() << std::flush;
    QByteArray line;
    {
        EchoOff echoOff;
        line = readLine();
    }
    std::cerr << std::endl;
    return takeText(line);
}

} // namespace mv
