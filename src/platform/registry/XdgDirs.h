#pragma once

#include <QString>

namespace mv {

// The XDG base folders of the running process, after its environment. A variable that is unset,
// empty or not an absolute path counts as unset and its default applies (the XDG base directory
// rules). Paths use "/" and have no trailing "/".
QString xdgConfigHome();     // $XDG_CONFIG_HOME, default ~/.config
QString xdgDataHome();       // $XDG_DATA_HOME, default ~/.local/share
QString xdgCacheHome();      // $XDG_CACHE_HOME, default ~/.cache
QString xdgFirstConfigDir(); // first entry of $XDG_CONFIG_DIRS, default /etc/xdg
QString xdgFirstDataDir();   // first entry of $XDG_DATA_DIRS, default /usr/local/share

} // namespace mv
