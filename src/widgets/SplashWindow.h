#pragma once

class QWidget;
class QIcon;

namespace mv {

// The module-wide splash window (the plug-in's picture, centred, borderless). Returns it, or
// null when the picture resource is missing. Replaces an existing one.
QWidget* buildSplashWindow();
// The current splash window, or null.
QWidget* splashWindow();
// Hides the splash window if there is one and destroys it once control is back in the event loop.
void destroySplashWindow();

// The About box: the splash picture shown modally; Escape, a click or a mouse press closes it.
void showAboutBox();

// The plug-in's own icon in several sizes.
QIcon mainIcon();

} // namespace mv
