/*
 * Starts a private Xvfb server, points DISPLAY and QT_QPA_PLATFORM at it, and runs a Qt test that
 * acts as the window manager on its own xcb connection. The test creates a window on that
 * connection, hands its id to mv::MinimizeHostWindow, and polls its connection for the client
 * message that results. It checks the message's target window, its WM_CHANGE_STATE type, its
 * 32-bit format and the iconic state. A zero id must bring no message within 200 ms. main starts
 * Xvfb before QApplication exists, and stops it only after the application is gone.
 */
#include "composer/MinimizeHostWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs on a private X server (Xvfb) with the xcb platform: the test plays the window manager and
// checks that a foreign host window gets the standard iconify request.

namespace {

// Xvfb is started with -displayfd, so it writes its display number to the pipe when it is ready;
// the read loop blocks until then, with no polling for a socket. For example, "1\n" gives
// DISPLAY=":1". If Xvfb is not on the PATH, the child exits with 127, the pipe closes empty, and
// the function returns -1.
pid_t startXvfb()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "320x240x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops its write end so that read sees end-of-file when the child exits; if the
    // parent kept it, the loop would block forever.
    close(pipeFds[1]);
    std::string display;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(pipeFds[0]);
    // When fork fails, both ends are already closed, so the read ends at once with an empty
    // display.
    if (pid < 0 || display.empty()) {
        if (pid > 0)
            kill(pid, SIGTERM);
        return -1;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return pid;
}

// only_if_exists is 0, so the atom is created if the server lacks it; a failed request gives a
// null reply and XCB_ATOM_NONE. Replies are malloc'd by xcb, hence free as the deleter.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, strlen(name), name),
                              nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

class TestMinimizeHostWindow : public QObject
{
    Q_OBJECT

    xcb_connection_t* m_wm = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;

    // The next client message the window manager receives within timeoutMs, if any.
    std::unique_ptr<xcb_client_message_event_t, decltype(&free)> nextClientMessage(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_wm)) {
                // The mask clears the high bit that marks an event as sent with SendEvent, so such
                // client messages match too.
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                    return {reinterpret_cast<xcb_client_message_event_t*>(event), &free};
                free(event);
            }
            // qWait keeps Qt's event loop running between polls; the deadline is checked only
            // between rounds.
            QTest::qWait(10);
        }
        return {nullptr, &free};
    }

  private slots:
    // Only one client can select SubstructureRedirect on a root window, so success makes this
    // connection the window manager. A client message sent to the root with that mask then reaches
    // it.
    void initTestCase()
    {
        // Without the xcb platform, the code under test would not talk to this X server.
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        m_wm = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(m_wm));
        // Xvfb was started with a single screen, so the first root is the one used.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_wm)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        const std::unique_ptr<xcb_generic_error_t, decltype(&free)> error(
            xcb_request_check(
                m_wm, xcb_change_window_attributes_checked(m_wm, m_root, XCB_CW_EVENT_MASK, &mask)),
            &free);
        QVERIFY2(!error, "another window manager owns the test display");
    }

    void cleanupTestCase()
    {
        if (m_wm)
            xcb_disconnect(m_wm);
    }

    void foreignWindowGetsIconifyRequest()
    {
        const xcb_window_t host = xcb_generate_id(m_wm);
        // A checked request waits until the server has made the window: the plug-in asks about
        // it on its own connection, which the server may serve first otherwise.
        const std::unique_ptr<xcb_generic_error_t, decltype(&free)> error(
            xcb_request_check(m_wm, xcb_create_window_checked(m_wm, XCB_COPY_FROM_PARENT, host,
                                                              m_root, 0, 0, 100, 80, 0,
                                                              XCB_WINDOW_CLASS_INPUT_OUTPUT,
                                                              XCB_COPY_FROM_PARENT, 0, nullptr)),
            &free);
        QVERIFY(!error);
        mv::MinimizeHostWindow(host);
        const auto message = nextClientMessage(2000);
        QVERIFY(message);
        QCOMPARE(message->window, host);
        QCOMPARE(message->type, atom(m_wm, "WM_CHANGE_STATE"));
        QCOMPARE(int(message->format), 32);
        QCOMPARE(message->data.data32[0], 3u); // IconicState
        // xcb buffers requests; without the flush, the destroy might not reach the server before
        // the next test.
        xcb_destroy_window(m_wm, host);
        xcb_flush(m_wm);
    }

    // 0 is XCB_WINDOW_NONE. The short wait only has to show that nothing arrives.
    void noHostWindowSendsNothing()
    {
        mv::MinimizeHostWindow(0);
        QVERIFY(!nextClientMessage(200));
    }
};

// The environment must be set before QApplication is constructed, because the platform and display
// are chosen then. The block destroys the application, closing its X connection, before Xvfb is
// killed. waitpid then reaps the child.
int main(int argc, char** argv)
{
    const pid_t xvfb = startXvfb();
    if (xvfb < 0) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    int result = 1;
    {
        QApplication app(argc, argv);
        TestMinimizeHostWindow test;
        result = QTest::qExec(&test, argc, argv);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return result;
}

#include "tst_MinimizeHostWindow.moc"
