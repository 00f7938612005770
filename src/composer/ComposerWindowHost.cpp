#include "composer/ComposerWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

// Where the composer opens: as the last one closed, or centred on the host window it belongs to.

namespace mv {

void ComposerWindow::setHostWindow(uintptr_t window)
{
    m_host.setWindow(window);
}

void ComposerWindow::setVisible(bool visible)
{
    if (visible && !m_placed && !isVisible()) {
        m_placed = true;
        placeOnScreen();
    }
    GuardedEvents<QMainWindow>::setVisible(visible);
    if (visible)
        m_host.composerShown();
}

namespace {

// The share of the screen's free area a composer takes when it opens for the first time.
constexpr double kScreenShare = 0.75;

// The window manager's frame is not known before the window is mapped: allow for a title bar and
// thin borders.
QMargins expectedFrame(const QWidget& window)
{
    const int border = 4;
    return {border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border,
            border};
}

// Moves `outer` (a frame) inside `available`, its top left corner first when it is too large.
QRect keptInside(QRect outer, const QRect& available)
{
    outer.moveLeft(qBound(available.left(), outer.left(),
                          qMax(available.left(), available.right() + 1 - outer.width())));
    outer.moveTop(qBound(available.top(), outer.top(),
                         qMax(available.top(), available.bottom() + 1 - outer.height())));
    return outer;
}

// The geometry the last composer saved (ComposerWindow.cpp), restored with its maximised state;
// false when there is none (a first run) or it cannot be read.
bool restoreSavedGeometry(QWidget& window, SettingsManager* store)
{
    if (!store)
        return false;
    try {
        const QByteArray saved = QByteArray::fromBase64(
            store->readParameter(QLatin1String(param::kWindowGeometry), QString())
                .toString()
                .toLatin1());
        return !saved.isEmpty() && window.restoreGeometry(saved);
    } catch (const std::exception& error) {
        qWarning("The composer's last geometry was not read: %s", error.what());
        return false;
    }
}

} // namespace

// The first time it is shown the composer takes the size, place and state it had when the last
// one closed, kept on a screen that is still there; else it takes a share of the screen it opens
// on (the host's, else the one under the mouse) and is centred on the host window, or on that
// screen.
void ComposerWindow::placeOnScreen()
{
    const std::optional<QRect> host = m_host.hostGeometry();
    QScreen* screen = host ? QGuiApplication::screenAt(host->center())
                           : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = expectedFrame(*this);
    if (restoreSavedGeometry(*this, m_settingsStore.get())) {
        // A maximised window fills the screen Qt restored it on.
        if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        // The saved place may be on a screen that is gone, or partly off one that shrank.
        QScreen* saved = QGuiApplication::screenAt(geometry().center());
        const QRect available = (saved ? saved : screen)->availableGeometry();
        const QSize room = available.size().shrunkBy(frame);
        resize(size().boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
        const QRect outer(pos(), size().grownBy(frame));
        const QRect placed = keptInside(
            saved ? outer : outer.translated(available.center() - outer.center()), available);
        // Moved only when it must be: the saved place is the frame's, as the position is.
        if (placed.topLeft() != outer.topLeft())
            move(placed.topLeft());
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize room = available.size().shrunkBy(frame);
    const QSize share(qRound(available.width() * kScreenShare),
                      qRound(available.height() * kScreenShare));
    // Never below the designed size (which setupWindow gave) while the screen has room for it.
    resize(share.expandedTo(size()).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));

    const QSize outer = size().grownBy(frame);
    const QRect anchor = host ? *host : available;
    const QRect placed(anchor.center() - QPoint(outer.width() / 2, outer.height() / 2), outer);
    // The position of a window is that of its frame.
    move(keptInside(placed, available).topLeft());
}

} // namespace mv
