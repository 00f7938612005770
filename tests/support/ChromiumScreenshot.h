#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace testsupport {

// Headless Chromium, as scripts/deps installs it; empty when it is not there.
QString chromiumProgram();

// Chromium when it is there and makes a screenshot of a blank page (written in `scratch`); else
// empty, and `why` says what is missing.
QString usableChromium(const QString& scratch, QString* why);

// What headless Chromium shows of `page` (a local HTML file) in a window of `window` pixels, at
// one device pixel per CSS pixel, with a private profile; a null image when it made none.
// `shot` is the file the screenshot goes through.
QImage chromiumWindowShot(const QString& chromium, const QString& page, QSize window,
                          const QString& shot);

// The same for a viewport of `width` x `height`: the window is made taller by what its own parts
// take, and the picture cut to the viewport.
QImage chromiumScreenshot(const QString& chromium, const QString& page, int width, int height,
                          const QString& shot);

} // namespace testsupport
