/*
 * Finds headless Chromium on the executable path and takes screenshots of local HTML pages with
 * it. `usableChromium` proves that the program really starts by shooting a blank page.
 * `chromiumWindowShot` launches one process per picture with a throwaway profile and reads the PNG
 * file back. `chromiumScreenshot` enlarges the window and crops the result to the wanted viewport.
 */
#include "tests/support/ChromiumScreenshot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

QString chromiumProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// On any failure this writes a reason into `*why` and returns an empty string, so `why` must not
// be null; on success it returns the program path.
QString usableChromium(const QString& scratch, QString* why)
{
    const QString chromium = chromiumProgram();
    if (chromium.isEmpty()) {
        *why = QStringLiteral("chromium is not installed (scripts/deps installs it)");
        return {};
    }
    const QString blank = QDir(scratch).filePath(QStringLiteral("blank.html"));
    QFile file(blank);
    if (!file.open(QIODevice::WriteOnly) || file.write("<html><body></body></html>") < 0) {
        *why = QStringLiteral("cannot write %1").arg(blank);
        return {};
    }
    file.close();
    // Being installed is not enough: the blank shot shows that Chromium actually runs in this
    // environment.
    if (chromiumWindowShot(chromium, blank, QSize(640, 100),
                           QDir(scratch).filePath(QStringLiteral("blank.png")))
            .isNull()) {
        *why = QStringLiteral("chromium does not start here");
        return {};
    }
    return chromium;
}

QImage chromiumWindowShot(const QString& chromium, const QString& page, QSize window,
                          const QString& shot)
{
    // Each call gets a fresh profile, deleted on return, so runs share no browser state.
    QTemporaryDir profile;
    // Any old file at `shot` is deleted first, so a run that writes nothing yields a null image
    // instead of a stale picture.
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
                   QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height()),
                   QStringLiteral("--screenshot=") + shot, QUrl::fromLocalFile(page).toString()});
    // After 120 seconds the process is killed and reaped; the image is then whatever file exists,
    // if any.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    // A missing file loads as a null image, which stays null after conversion.
    return QImage(shot).convertToFormat(QImage::Format_RGB32);
}

QImage chromiumScreenshot(const QString& chromium, const QString& page, int width, int height,
                          const QString& shot)
{
    // Asking for 300 extra pixels of height leaves room for the window's own parts, and the copy
    // below cuts away the excess.
    constexpr int kWindowParts = 300; // the window's own parts take some of its height
    const QImage image =
        chromiumWindowShot(chromium, page, QSize(width, height + kWindowParts), shot);
    // A null image is passed on as it is, since cropping it would give nothing useful.
    return image.isNull() ? image : image.copy(0, 0, width, height);
}

} // namespace testsupport
