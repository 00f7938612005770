/*
 * Links the composer window to the host window through one of two paths. If the host window
 * belongs to this process, Qt calls and a widget event filter are used. For a foreign window, raw
 * XCB requests set WM_TRANSIENT_FOR, read geometry and WM_STATE, iconify or map the host, and a
 * native event filter watches its property changes. The constructor decides the path once:
 * m_ownHost is set for a local window, and m_x11 is set when an X11 connection exists. When
 * neither is set, every method returns early.
 */
#include "hostlink/HostWindowLink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace mv {

namespace {

// ICCCM 4.1.3.1: the WM_STATE values of a top-level window.
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;

// XCB allocates replies with malloc and leaves freeing to the caller, so each reply is owned by a
// unique_ptr that calls free.
template <typename T> using XcbReply = std::unique_ptr<T, decltype(&free)>;

xcb_connection_t* x11Connection()
{
    // On platforms other than X11, such as Wayland or offscreen, the native interface is null, so
    // every X11 path below is skipped.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
        &free);
    // only_if_exists is 0 in the request, so the server creates the atom if it is missing; an
    // error reply yields XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &free);
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window's rectangle in root coordinates (native pixels), if the window exists.
std::optional<QRect> nativeGeometry(xcb_connection_t* connection, xcb_window_t window)
{
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &free);
    if (!geometry)
        return std::nullopt;
    // get_geometry's x and y are relative to the parent, which may be a window manager frame, so
    // translating the point (0,0) to the root window gives the real origin.
    const XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0),
            nullptr),
        &free);
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

std::optional<uint32_t> wmState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, atom, atom, 0, 2), nullptr),
        &free);
    // The value length is in bytes, so at least 4 means the first 32-bit word, the state, is
    // present; the second word, if any, is ignored.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// ICCCM 4.1.4: a client asks the window manager to iconify a top-level window by sending
// WM_CHANGE_STATE with IconicState to the root window.
void iconify(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_window_t root = rootOf(connection, window);
    const xcb_atom_t changeState = internAtom(connection, "WM_CHANGE_STATE");
    if (root == XCB_WINDOW_NONE || changeState == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = changeState;
    message.data.data32[0] = kIconicState;
    // The event is sent to the root with the substructure masks, so the window manager, which
    // selects those on the root, receives the request.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Native pixels to Qt's logical coordinates: each screen keeps its origin and scales the rest by
// its device pixel ratio (QT_SCALE_FACTOR, high-density displays).
QRect toLogical(const QRect& native)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        const QPoint origin = screen->geometry().topLeft();
        // Example: a screen at logical (1920,0), 1280x720 in size with a ratio of 1.5, covers
        // native pixels from (1920,0) over 1920x1080.
        const QRect nativeScreen(origin, screen->geometry().size() * ratio);
        if (!nativeScreen.contains(native.center()))
            continue;
        // Continuing the example: a native rectangle at (2220,150) of size 600x300 becomes
        // top-left 1920+300/1.5 = 2120 and 0+150/1.5 = 100, with size 400x200.
        const QPointF topLeft = origin + QPointF(native.topLeft() - origin) / ratio;
        return QRectF(topLeft, QSizeF(native.size()) / ratio).toRect();
    }
    // If the centre lies on no screen, the native rectangle is returned unscaled.
    return native;
}

} // namespace

HostWindowLink::HostWindowLink(QWidget* composer, uintptr_t hostWindow)
    : m_composer(composer), m_hostWindow(hostWindow)
{
    // An id of 0 leaves m_ownHost null and m_x11 false, so every later request does nothing.
    if (hostWindow == 0)
        return;
    // QWidget::find only finds widgets of this process; window() climbs to the top-level, whose
    // state and frame are what matter.
    if (QWidget* own = QWidget::find(static_cast<WId>(hostWindow))) {
        m_ownHost = own->window();
        m_ownHost->installEventFilter(this);
    }
    xcb_connection_t* connection = x11Connection();
    m_x11 = connection != nullptr;
    // Only a foreign host needs the X11 property watch; a local host is followed through the Qt
    // event filter installed above.
    if (m_x11 && !m_ownHost) {
        m_wmStateAtom = internAtom(connection, "WM_STATE");
        // Property changes of the host (WM_STATE) tell when it is restored. The event mask is
        // this client's own on that window; the host's own selection is untouched.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, xcb_window_t(hostWindow), XCB_CW_EVENT_MASK,
                                     &mask);
        xcb_flush(connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

HostWindowLink::~HostWindowLink()
{
    // At shutdown the application object may already be gone.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

std::optional<QRect> HostWindowLink::hostGeometry() const
{
    // For a local host, frameGeometry includes the window manager frame and is already in logical
    // coordinates.
    if (m_ownHost)
        return m_ownHost->frameGeometry();
    if (!m_x11)
        return std::nullopt;
    const auto native = nativeGeometry(x11Connection(), xcb_window_t(m_hostWindow));
    if (!native)
        return std::nullopt;
    return toLogical(*native);
}

void HostWindowLink::markComposerTransient()
{
    // Calling winId on a widget without a native window would create one, so an uncreated composer
    // is left alone until it is shown.
    if (!m_x11 || !m_composer->testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t* connection = x11Connection();
    const xcb_window_t own = xcb_window_t(m_composer->winId());
    // A local host uses its top-level's id, which can differ from the id that was handed over when
    // that id belongs to a child widget.
    const xcb_window_t host =
        xcb_window_t(m_ownHost ? uintptr_t(m_ownHost->winId()) : m_hostWindow);
    // ICCCM 4.1.2.6.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, own, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &host);
    xcb_flush(connection);
}

bool HostWindowLink::hostMinimized() const
{
    if (m_ownHost)
        return m_ownHost->isMinimized();
    if (!m_x11)
        return false;
    // A missing or unreadable WM_STATE gives nullopt, which compares unequal to kIconicState, so
    // an unknown state counts as not minimised.
    return wmState(x11Connection(), xcb_window_t(m_hostWindow), m_wmStateAtom) == kIconicState;
}

void HostWindowLink::minimizeHost()
{
    if (m_ownHost)
        m_ownHost->showMinimized();
    else if (m_x11)
        iconify(x11Connection(), xcb_window_t(m_hostWindow));
}

void HostWindowLink::restoreHost()
{
    if (m_ownHost) {
        // Only the minimised bit is cleared, so a host that was maximised before comes back
        // maximised.
        m_ownHost->setWindowState(m_ownHost->windowState() & ~Qt::WindowMinimized);
        return;
    }
    if (!m_x11)
        return;
    // ICCCM 4.1.4: mapping an iconic window asks the window manager to restore it.
    xcb_connection_t* connection = x11Connection();
    xcb_map_window(connection, xcb_window_t(m_hostWindow));
    xcb_flush(connection);
}

bool HostWindowLink::eventFilter(QObject* watched, QEvent* event)
{
    // Any state change that leaves the host not minimised emits the signal, for example going from
    // normal to maximised as well.
    if (watched == m_ownHost && event->type() == QEvent::WindowStateChange &&
        !m_ownHost->isMinimized())
        emit hostRestored();
    return QObject::eventFilter(watched, event);
}

bool HostWindowLink::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events delivered through SendEvent; masking it lets those match too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->window != xcb_window_t(m_hostWindow) || change->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    // The property is read again because the notify event does not carry the new value; only
    // NormalState counts as restored.
    if (change->atom == m_wmStateAtom &&
        wmState(x11Connection(), change->window, m_wmStateAtom) == kNormalState)
        emit hostRestored();
    // Returning false in every case lets Qt go on processing the event.
    return false;
}

} // namespace mv
