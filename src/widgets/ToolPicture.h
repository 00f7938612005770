#pragma once

#include <QImage>
#include <QStringList>

namespace mv {

// Makes the freedesktop icon theme usable everywhere: adds the system icon folders to Qt's
// search path and, where the platform names no theme at all (offscreen, minimal), uses Adwaita,
// which the project installs. A theme the desktop already chose is left alone.
void ensureIconTheme();

// A tool-button picture of size x size logical pixels (premultiplied ARGB) from the icon theme:
// the first of names that the theme (or Adwaita as fallback) has. It is drawn for the highest
// device pixel ratio of the screens (QT_SCALE_FACTOR, high-density displays), so it holds
// size * ratio pixels and carries that ratio: painted at its logical size it stays sharp.
// Symbolic icons ("...-symbolic"), which themes ship as light grey masks, are drawn in the
// palette's button text colour. When none of names is found, a generic picture of the widget
// style is used, so that a button never comes up blank.
QImage toolPicture(const QStringList& names, int size);

// The same for an explicit device pixel ratio.
QImage toolPicture(const QStringList& names, int size, qreal devicePixelRatio);

} // namespace mv
