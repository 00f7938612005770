#include "composer/ComposerWindow.h"
#include "composer/HostWindowLink.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

// The composer and the host window it belongs to: placement, the transient tie, and minimising
// and restoring the two together.

namespace mv {

void ComposerWindow::setHostWindow(uintptr_t window)
{
    m_hostWindow = window;
    m_hostLink.reset();
    if (window == 0)
        return;
    m_hostLink = std::make_unique<HostWindowLink>(this, window);
    // A host window of this process becomes the parent: Qt then keeps the composer with it.
    if (QWidget* host = m_hostLink->ownHostWindow(); host && host != this)
        setParent(host, windowFlags() | Qt::Window);
    connect(m_hostLink.get(), &HostWindowLink::hostRestored, this, [this] {
        if (!isMinimized())
            return;
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
    });
}

void ComposerWindow::setVisible(bool visible)
{
    if (visible && !m_placed && !isVisible()) {
        m_placed = true;
        placeOnScreen();
    }
    GuardedEvents<QMainWindow>::setVisible(visible);
    if (visible && m_hostLink)
        m_hostLink->markComposerTransient();
}

// The first time it is shown the composer fits the screen it opens on (the host's, else the one
// under the mouse) and is centred on the host window, or on that screen.
void ComposerWindow::placeOnScreen()
{
    const std::optional<QRect> host = m_hostLink ? m_hostLink->hostGeometry() : std::nullopt;
    QScreen* screen = host ? QGuiApplication::screenAt(host->center())
                           : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window manager's frame is not known before the window is mapped: allow for a title
    // bar and thin borders.
    const int border = 4;
    const QMargins frame(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border,
                         border);
    const QSize room = available.size().shrunkBy(frame);
    resize(size().boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));

    const QSize outer = size().grownBy(frame);
    const QRect anchor = host ? *host : available;
    QRect placed(anchor.center() - QPoint(outer.width() / 2, outer.height() / 2), outer);
    placed.moveLeft(qBound(available.left(), placed.left(),
                           qMax(available.left(), available.right() + 1 - outer.width())));
    placed.moveTop(qBound(available.top(), placed.top(),
                          qMax(available.top(), available.bottom() + 1 - outer.height())));
    // The position of a window is that of its frame.
    move(placed.topLeft());
}

// Minimising the composer minimises the host as well (the host stays blocked while the modal
// composer is up); restoring either brings back both.
void ComposerWindow::windowStateChanged()
{
    const bool minimized = isMinimized();
    if (m_hostLink && minimized && !m_minimized)
        m_hostLink->minimizeHost();
    else if (m_hostLink && !minimized && m_minimized && m_hostLink->hostMinimized())
        m_hostLink->restoreHost();
    m_minimized = minimized;
}

} // namespace mv
