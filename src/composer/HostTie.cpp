/*
 * Ties the composer window to one host window through a HostWindowLink made per window. setWindow
 * replaces the link, may make the host the composer's parent, and brings a minimised composer back
 * when the host is restored. composerStateChanged passes the composer's minimising on to the host,
 * using m_minimized as the last state it saw.
 */
#include "composer/HostTie.h"
#include "hostlink/HostWindowLink.h"

#include <QWidget>

namespace mv {

HostTie::HostTie(QWidget* composer) : m_composer(composer) {}

HostTie::~HostTie() = default;

void HostTie::setWindow(uintptr_t window)
{
    m_window = window;
    // Destroying the old link first also ends its hostRestored connection, so the previous host no
    // longer restores the composer.
    m_link.reset();
    if (window == 0)
        return;
    m_link = std::make_unique<HostWindowLink>(m_composer, window);
    // A host window of this process becomes the parent: Qt then keeps the composer with it.
    if (QWidget* host = m_link->ownHostWindow(); host && host != m_composer)
        m_composer->setParent(host, m_composer->windowFlags() | Qt::Window);
    QWidget* composer = m_composer;
    QObject::connect(m_link.get(), &HostWindowLink::hostRestored, composer, [composer] {
        if (!composer->isMinimized())
            return;
        composer->setWindowState(composer->windowState() & ~Qt::WindowMinimized);
        composer->raise();
        composer->activateWindow();
    });
}

std::optional<QRect> HostTie::hostGeometry() const
{
    return m_link ? m_link->hostGeometry() : std::nullopt;
}

void HostTie::composerShown()
{
    if (m_link)
        m_link->markComposerTransient();
}

void HostTie::composerStateChanged()
{
    const bool minimized = m_composer->isMinimized();
    // Only the change from shown to minimised minimises the host, so repeated state changes while
    // minimised do nothing more; the host is restored only if it is still minimised.
    if (m_link && minimized && !m_minimized)
        m_link->minimizeHost();
    else if (m_link && !minimized && m_minimized && m_link->hostMinimized())
        m_link->restoreHost();
    m_minimized = minimized;
}

} // namespace mv
