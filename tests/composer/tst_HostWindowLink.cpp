#include "composer/ComposerWindow.h"
#include "tests/support/PrivateXServer.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// Runs on a private X server (Xvfb) with the xcb platform. The test is the window manager: it
// maps what clients map, applies what they configure, iconifies on WM_CHANGE_STATE and keeps
// WM_STATE, as ICCCM window managers do; the host window is a window of another client.

namespace {

constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;

template <typename T> using XcbReply = std::unique_ptr<T, decltype(&free)>;

// A window manager just big enough for these tests.
class TestWindowManager : public QObject
{
  public:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    QList<xcb_window_t> mapRequests;
    QList<xcb_client_message_event_t> clientMessages;

    bool start()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const XcbReply<xcb_generic_error_t> error(
            xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, root, XCB_CW_EVENT_MASK, &mask)),
            &free);
        if (error)
            return false;
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                       QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { pump(); });
        return true;
    }

    ~TestWindowManager() override
    {
        m_notifier.reset();
        if (connection)
            xcb_disconnect(connection);
    }

    xcb_atom_t atom(const char* name)
    {
        const XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
            &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A top-level window of "another client", made and known to the server before returning.
    xcb_window_t createHostWindow(QRect geometry)
    {
        const xcb_window_t window = xcb_generate_id(connection);
        const XcbReply<xcb_generic_error_t> error(
            xcb_request_check(connection,
                              xcb_create_window_checked(
                                  connection, XCB_COPY_FROM_PARENT, window, root,
                                  int16_t(geometry.x()), int16_t(geometry.y()),
                                  uint16_t(geometry.width()), uint16_t(geometry.height()), 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr)),
            &free);
        if (error)
            return XCB_WINDOW_NONE;
        setState(window, kNormalState);
        xcb_map_window(connection, window);
        syncWithServer();
        return window;
    }

    void setState(xcb_window_t window, uint32_t state)
    {
        const xcb_atom_t wmState = atom("WM_STATE");
        const uint32_t value[] = {state, XCB_WINDOW_NONE};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2,
                            value);
    }

    // What the user's click on a task bar entry makes the window manager do.
    void restore(xcb_window_t window)
    {
        xcb_map_window(connection, window);
        setState(window, kNormalState);
        syncWithServer();
    }

    std::optional<xcb_window_t> transientFor(xcb_window_t window)
    {
        const XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window,
                                                    XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0,
                                                    1),
                                   nullptr),
            &free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return std::nullopt;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    }

    bool iconifyRequested(xcb_window_t window)
    {
        const xcb_atom_t changeState = atom("WM_CHANGE_STATE");
        pump();
        for (const auto& message : std::as_const(clientMessages)) {
            if (message.window == window && message.type == changeState && message.format == 32 &&
                message.data.data32[0] == kIconicState)
                return true;
        }
        return false;
    }

    bool mapRequested(xcb_window_t window)
    {
        pump();
        return mapRequests.contains(window);
    }

    // Handles what has arrived. Replies to this connection's own requests may have brought
    // events along into xcb's queue, where the socket notifier does not see them: callers that
    // wait for an event pump too.
    void pump()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            handle(event);
            free(event);
        }
        xcb_flush(connection);
    }

  private:
    void syncWithServer()
    {
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    void handle(xcb_generic_event_t* event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const auto* request = reinterpret_cast<xcb_map_request_event_t*>(event);
            mapRequests.append(request->window);
            xcb_map_window(connection, request->window);
            setState(request->window, kNormalState);
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event);
            uint32_t values[7];
            int n = 0;
            uint16_t mask = 0;
            const std::pair<uint16_t, uint32_t> fields[] = {
                {XCB_CONFIG_WINDOW_X, uint32_t(request->x)},
                {XCB_CONFIG_WINDOW_Y, uint32_t(request->y)},
                {XCB_CONFIG_WINDOW_WIDTH, request->width},
                {XCB_CONFIG_WINDOW_HEIGHT, request->height}};
            for (const auto& [bit, value] : fields) {
                if (request->value_mask & bit) {
                    mask |= bit;
                    values[n++] = value;
                }
            }
            xcb_configure_window(connection, request->window, mask, values);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            clientMessages.append(*message);
            if (message->type == atom("WM_CHANGE_STATE") &&
                message->data.data32[0] == kIconicState) {
                xcb_unmap_window(connection, message->window);
                setState(message->window, kIconicState);
            }
            break;
        }
        default:
            break;
        }
    }

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace

class TestHostWindowLink : public QObject
{
    Q_OBJECT

    TestWindowManager m_wm;

  private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QVERIFY2(m_wm.start(), "cannot act as the window manager of the test display");
    }

    void init()
    {
        m_wm.pump();
        m_wm.mapRequests.clear();
        m_wm.clientMessages.clear();
    }

    // The composer is transient for a host window of another client, and opens centred on it.
    void transientForForeignHostAndCentred()
    {
        const QRect hostGeometry(300, 200, 800, 600);
        const xcb_window_t host = m_wm.createHostWindow(hostGeometry);
        QVERIFY(host != XCB_WINDOW_NONE);
        mv::ComposerWindow composer;
        composer.setHostWindow(host);
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        QTRY_COMPARE(m_wm.transientFor(xcb_window_t(composer.winId())), std::optional(host));
        const QPoint offset = composer.geometry().center() - hostGeometry.center();
        QVERIFY2(offset.manhattanLength() <= 30,
                 qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
        xcb_destroy_window(m_wm.connection, host);
    }

    // A Qt host window of this process: Qt itself would leave WM_TRANSIENT_FOR unset for a
    // plain window, so the composer sets it.
    void transientForOwnHost()
    {
        QWidget host;
        host.setGeometry(100, 100, 900, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        mv::ComposerWindow composer;
        composer.setHostWindow(host.winId());
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        QTRY_COMPARE(m_wm.transientFor(xcb_window_t(composer.winId())),
                     std::optional(xcb_window_t(host.winId())));
    }

    // Minimising the composer iconifies the foreign host; when the user brings the host back,
    // the composer comes back with it instead of leaving the host blocked behind nothing.
    void minimisedAndRestoredWithForeignHost()
    {
        const xcb_window_t host = m_wm.createHostWindow(QRect(100, 100, 900, 700));
        mv::ComposerWindow composer;
        composer.setHostWindow(host);
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        composer.showMinimized();
        QTRY_VERIFY(m_wm.iconifyRequested(host));
        QTRY_VERIFY(composer.isMinimized());
        m_wm.mapRequests.clear();
        m_wm.restore(host);
        QTRY_VERIFY(!composer.isMinimized());
        QTRY_VERIFY(m_wm.mapRequested(xcb_window_t(composer.winId())));
        xcb_destroy_window(m_wm.connection, host);
    }

    // The other way round: the composer is restored while the host is iconic; the host is asked
    // back too (ICCCM: by mapping it).
    void restoringComposerRestoresForeignHost()
    {
        const xcb_window_t host = m_wm.createHostWindow(QRect(100, 100, 900, 700));
        mv::ComposerWindow composer;
        composer.setHostWindow(host);
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        composer.showMinimized();
        QTRY_VERIFY(m_wm.iconifyRequested(host));
        QTRY_VERIFY(composer.isMinimized());
        m_wm.mapRequests.clear();
        composer.showNormal();
        QTRY_VERIFY(m_wm.mapRequested(host));
        xcb_destroy_window(m_wm.connection, host);
    }

    void noHostWindowSendsNothing()
    {
        mv::ComposerWindow composer;
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        composer.showMinimized();
        QTest::qWait(200);
        m_wm.pump();
        for (const auto& message : std::as_const(m_wm.clientMessages))
            QCOMPARE(message.window, xcb_window_t(composer.winId()));
    }
};

int main(int argc, char** argv)
{
    const testsupport::PrivateXServer xServer;
    if (!xServer.running()) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    TestHostWindowLink test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HostWindowLink.moc"
