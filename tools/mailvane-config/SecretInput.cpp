#include "tools/mailvane-config/SecretInput.h"

#include <iostream>
#include <string>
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

std::string readLine()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

QString readSecretLine(const QString& prompt)
{
    if (!::isatty(STDIN_FILENO))
        return QString::fromStdString(readLine());
    std::cerr << prompt.toStdString() << std::flush;
    std::string line;
    {
        EchoOff echoOff;
        line = readLine();
    }
    std::cerr << std::endl;
    return QString::fromStdString(line);
}

} // namespace mv
