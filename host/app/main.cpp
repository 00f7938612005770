// mailvane-host: the reference host of the Mailvane plug-in. See HostCommandLine::usage().
#include "host/app/GalleryWindow.h"
#include "host/app/HostErrorBox.h"
#include "host/app/ScreenshotSession.h"
#include "host/core/HostCommandLine.h"
#include "host/core/HostPaths.h"
#include "host/core/HostSession.h"
#include "host/core/PluginLibrary.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

using namespace mv;

// A screenshot run that hangs (a window that refuses to close) must not hang a build.
constexpr int kScreenshotTimeoutMs = 120 * 1000;

// The plug-in's commands run on its composer once captured: the About box and mail settings.
const QStringList kScreenshotCommands = {QStringLiteral("AboutMailvane1"),
                                         QStringLiteral("bSettings")};

// Texts written before the widget application exists (bad arguments, files left out, a missing
// plug-in) are in the user's language too: a core application, which needs no display, holds
// the catalogue until the widget application takes its place.
struct EarlyTexts
{
    EarlyTexts(int& argc, char** argv) : application(argc, argv) {}
    QCoreApplication application;
    Translations translations;
};

int fail(int code, const QString& message)
{
    std::fprintf(stderr, "mailvane-host: %s\n", qPrintable(message));
    return code;
}

// Whether a box put on screen reaches someone: started from a desktop (a file manager's "Open
// with"), not on a platform that draws nowhere.
bool canShowWindows()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// Known before the application object exists, so that bad arguments and a missing plug-in
// are reported even where no display can be opened.
QString programFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QWidget* registeredComposer(const HostSession& session)
{
    QWidget* widget = QWidget::find(WId(session.composerWindow()));
    return widget ? widget->window() : nullptr;
}

int runGallery(HostSession& session, PluginLibrary& plugin, const QString& folder)
{
    GalleryWindow window(session, plugin, folder);
    window.show();
    return QApplication::exec();
}

int runScreenshots(HostSession& session, PluginLibrary& plugin, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return fail(
            kExitFailure,
            QCoreApplication::translate("mv::HostMain", "cannot create the folder %1").arg(folder));
    ScreenshotSession shots(
        folder, [&session] { return registeredComposer(session); }, kScreenshotCommands);
    QTimer::singleShot(kScreenshotTimeoutMs, [] {
        fail(kExitFailure, QCoreApplication::translate(
                               "mv::HostMain", "the plug-in's windows did not close in time"));
        std::fflush(nullptr);
        _exit(kExitFailure);
    });
    plugin.execute(0);
    for (const QString& error : shots.errors())
        fail(kExitFailure, error);
    for (const QString& file : shots.written())
        std::printf("%s\n", qPrintable(file));
    return shots.errors().isEmpty() ? kExitOk : kExitFailure;
}

} // namespace

int main(int argc, char** argv)
{
    // The plug-in holds the user's mail passwords in memory: no core dump may keep them, and no
    // other process of the user may read this one's memory.
    prctl(PR_SET_DUMPABLE, 0);

    auto earlyTexts = std::make_unique<EarlyTexts>(argc, argv);
    const Result<HostCommandLine> parsed = HostCommandLine::parse(argumentsOf(argc, argv));
    if (!parsed) {
        fail(kExitUsage, parsed.error());
        std::fprintf(stderr, "%s", qPrintable(HostCommandLine::usage()));
        return kExitUsage;
    }
    const HostCommandLine& commandLine = parsed.value();
    if (commandLine.mode == HostCommandLine::Mode::Help) {
        std::printf("%s", qPrintable(HostCommandLine::usage()));
        return kExitOk;
    }
    if (commandLine.mode == HostCommandLine::Mode::Version) {
        std::printf("mailvane-host %s\n", MAILVANE_VERSION);
        return kExitOk;
    }
    const bool screenshots = commandLine.mode == HostCommandLine::Mode::Screenshot;

    QStringList inputs = commandLine.inputs;
    if (inputs.isEmpty()) {
        const QString samples = samplesFolder(programFolder());
        if (!QFileInfo(samples).isDir())
            return fail(kExitFailure, QCoreApplication::translate(
                                          "mv::HostMain", "the sample photos are missing: %1")
                                          .arg(samples));
        inputs.append(samples);
    }
    // Files that cannot be sent are left out and named, on the terminal and, for someone who
    // chose "Open with" in a file manager and sees no terminal, in one box.
    Partial<PhotoArguments> resolved = resolvePhotoArguments(inputs);
    PhotoArguments& photos = resolved.value;
    for (const QString& problem : std::as_const(photos.skipped))
        fail(kExitUsage, problem);
    const bool boxForSkipped = !photos.skipped.isEmpty() && !screenshots && canShowWindows();
    if (!resolved.status) {
        fail(kExitUsage, resolved.status.error());
        if (boxForSkipped) {
            earlyTexts.reset();
            QApplication app(argc, argv);
            Translations translations;
            skippedFilesBox(photos.skipped, true)->exec();
        }
        return kExitUsage;
    }

    PluginLibrary plugin;
    if (!plugin.load(pluginPath(programFolder())))
        return fail(kExitFailure, plugin.errorString());

    // Nothing is shown on screen; an offscreen platform with options (a screen size of its own)
    // is kept.
    if (screenshots && !qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    earlyTexts.reset();
    QApplication app(argc, argv);
    Translations translations;
    if (boxForSkipped)
        skippedFilesBox(photos.skipped, false)->exec();
    HostSession session(std::move(photos.catalog));
    session.setErrorReporter(showHostErrorBox);

    int result = kExitOk;
    if (screenshots) {
        if (photos.folderGiven)
            session.catalog().selectAll();
        result = runScreenshots(session, plugin, commandLine.screenshotFolder);
    } else if (photos.folderGiven) {
        result = runGallery(session, plugin, inputs.first());
    } else {
        plugin.execute(0);
    }
    plugin.unload();
    return result;
}
