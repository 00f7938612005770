/*
 * Minimises a window given by its native id: a window of this process through Qt, otherwise
 * through an X11 iconify request built with xcb, and nothing when neither is possible.
 */
#include "composer/MinimizeHostWindow.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

namespace mv {

namespace {

// ICCCM 4.1.4: a client asks the window manager to iconify a top-level window by sending
// WM_CHANGE_STATE with IconicState to the root window.
constexpr uint32_t IconicState = 3;

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    // xcb replies are malloc'd, so free releases them; a null reply (failed request) yields no
    // root.
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &free);
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t changeStateAtom(xcb_connection_t* connection)
{
    static const char name[] = "WM_CHANGE_STATE";
    // sizeof(name) - 1 leaves out the terminating null, which xcb does not expect in the length.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name),
                              nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void iconifyX11Window(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_window_t root = rootOf(connection, window);
    const xcb_atom_t changeState = changeStateAtom(connection);
    // Either lookup failing means no request can be addressed, so nothing is sent.
    if (root == XCB_WINDOW_NONE || changeState == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = changeState;
    message.data.data32[0] = IconicState;
    // Sent to the root with the substructure masks so that the window manager, which selects them,
    // receives it.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests; without the flush the request could wait unsent.
    xcb_flush(connection);
}

} // namespace

void MinimizeHostWindow(uintptr_t window)
{
    if (window == 0)
        return;
    // The top-level window is minimised, even when the id names a child widget.
    if (QWidget* own = QWidget::find(static_cast<WId>(window))) {
        own->window()->showMinimized();
        return;
    }
    // nativeInterface gives null on non-X11 platforms such as offscreen.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        iconifyX11Window(x11->connection(), static_cast<xcb_window_t>(window));
}

} // namespace mv
