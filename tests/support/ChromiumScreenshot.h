#pragma once

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

// Headless Chromium, as scripts/deps installs it; empty when it is not there.
inline QString chromiumProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// What headless Chromium shows of `page` (a local HTML file) in a viewport of `width` x
// `height`, at one device pixel per CSS pixel, with a private profile; a null image when it made
// none. `shot` is the file the screenshot goes through.
inline QImage chromiumScreenshot(const QString& chromium, const QString& page, int width,
                                 int height, const QString& shot)
{
    constexpr int kWindowParts = 300; // the window's own parts take some of its height
    QTemporaryDir profile;
    QFile::remove(shot);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(chromium,
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                   QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                   QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
                   QStringLiteral("--disable-background-networking"),
                   QStringLiteral("--force-device-scale-factor=1"),
                   QStringLiteral("--user-data-dir=") + profile.path(),
                   QStringLiteral("--window-size=%1,%2").arg(width).arg(height + kWindowParts),
                   QStringLiteral("--screenshot=") + shot, QUrl::fromLocalFile(page).toString()});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    const QImage image = QImage(shot).convertToFormat(QImage::Format_RGB32);
    return image.isNull() ? image : image.copy(0, 0, width, height);
}

} // namespace testsupport
