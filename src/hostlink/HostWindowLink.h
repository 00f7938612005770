#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace mv {

// The composer's tie to the host window it was given: a window of this process, or a window of
// another X11 client (the host hands over a native window id). Through it the composer stays
// the host's transient child (X11 WM_TRANSIENT_FOR, so that window managers keep it above the
// host and treat the two as one), opens centred on the host, and is minimised and restored
// together with it. On platforms without a window system (offscreen) a foreign id reaches
// nothing and every request is a no-op.
class HostWindowLink : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

  public:
    HostWindowLink(QWidget* composer, uintptr_t hostWindow);
    ~HostWindowLink() override;

    uintptr_t hostWindow() const { return m_hostWindow; }
    // The host's top-level window when it belongs to this process, else null.
    QWidget* ownHostWindow() const { return m_ownHost; }
    // Where the host window is on screen, in the logical coordinates of Qt, when it can be found.
    std::optional<QRect> hostGeometry() const;

    // Marks the composer's X11 window as transient for the host. Qt clears WM_TRANSIENT_FOR
    // whenever it maps a plain window, so this runs after every show.
    void markComposerTransient();

    bool hostMinimized() const;
    void minimizeHost();
    void restoreHost();

  signals:
    // The host window came back from being minimised (by the user or the window manager).
    void hostRestored();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    QWidget* m_composer;
    uintptr_t m_hostWindow;
    QPointer<QWidget> m_ownHost;
    bool m_x11 = false;
    uint32_t m_wmStateAtom = 0;
};

} // namespace mv
