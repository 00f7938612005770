#pragma once

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A private X server (Xvfb) for tests that need what only a real window system does (drag and
// drop, foreign windows). It sets DISPLAY and the xcb platform for the QApplication made after
// it; the server ends with the object.
namespace testsupport {

class PrivateXServer
{
  public:
    PrivateXServer()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1280x1024x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        std::string display;
        char c;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(pipeFds[0]);
        if (m_pid < 0 || display.empty()) {
            stop();
            return;
        }
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_running = true;
    }
    ~PrivateXServer() { stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return m_running; }

  private:
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        m_running = false;
    }

    pid_t m_pid = -1;
    bool m_running = false;
};

} // namespace testsupport
