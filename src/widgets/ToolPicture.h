#pragma once

#include <QImage>
#include <QStringList>

namespace mv {

// Makes the freedesktop icon theme usable everywhere: adds the system icon folders to Qt's
// search path and, where the platform names no theme at all (offscreen, minimal), uses Adwaita,
// which the project installs. A theme the desktop already chose is left alone.
void ensureIconTheme();

// A tool-button picture of size x size pixels (premultiplied ARGB) from the icon theme: the first
// of names that the theme (or Adwaita as fallback) has. When none is found, a generic picture of
// the widget style is used, so that a button never comes up blank.
QImage ToolPicture(const QStringList& names, int size);

} // namespace mv
