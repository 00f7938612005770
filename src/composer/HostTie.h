#pragma once

#include "hostlink/HostItemList.h"

#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace mv {

class HostWindowLink;

// What ties one composer to its host: the host's item lists for the run and the host window the
// composer belongs to, with which it is minimised and restored.
class HostTie
{
  public:
    explicit HostTie(QWidget* composer);
    ~HostTie();
    HostTie(const HostTie&) = delete;
    HostTie& operator=(const HostTie&) = delete;

    // Every item the host offers in strip order, and the items selected in the host.
    HostItemList& items() { return m_items; }
    HostItemList& selectedItems() { return m_selectedItems; }

    // The host window (0: none). The composer becomes its transient child; a window of this
    // process becomes its parent.
    void setWindow(uintptr_t window);
    uintptr_t window() const { return m_window; }
    // Where the host window is on the screen, when there is one and it can be asked.
    std::optional<QRect> hostGeometry() const;

    // The composer was shown: the window manager learns whose child it is.
    void composerShown();
    // Minimising the composer minimises the host as well (the host stays blocked while the
    // modal composer is up); restoring either brings back both.
    void composerStateChanged();

  private:
    QWidget* m_composer;
    uintptr_t m_window = 0;
    HostItemList m_items;         // IdList
    HostItemList m_selectedItems; // SelItemsList
    std::unique_ptr<HostWindowLink> m_link;
    bool m_minimized = false;
};

} // namespace mv
