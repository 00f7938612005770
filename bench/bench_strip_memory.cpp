// The photo strip's memory after scrolling a long list end to end (see README.md, bench/resize):
//   bench_strip_memory --items 10000 --photos DIR
// runs the composer on the offscreen platform with the reference host's own functions over
// that many items (the photos of DIR, repeated), scrolls the strip row by row from the first
// row to the last and back, and prints "rss_start_kb=N rss_end_kb=N": the resident memory after
// the first screen was painted and at the end. The user's settings and folders are not used.

#include "bench/ProcessMemory.h"
#include "composer/ComposerWindow.h"
#include "host/core/HostExports.h"
#include "host/core/HostSession.h"
#include "hostlink/HostApi.h"
#include "widgets/PhotoGrid.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using bench::residentKilobytes;
using bench::settle;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_strip_memory --items N --photos DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int items = 0;
    QString photoFolder;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--items") == 0)
            items = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--photos") == 0)
            photoFolder = QString::fromLocal8Bit(argv[i + 1]);
        else
            return usage();
    }
    if (items <= 0 || photoFolder.isEmpty())
        return usage();

    // A home of its own: the composer's settings and working folder go there, not the user's.
    // The thumbnail cache stays where the caller put it (XDG_CACHE_HOME).
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList names =
        QDir(photoFolder)
            .entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.JPG")},
                       QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "bench_strip_memory: no photos in %s\n", qPrintable(photoFolder));
        return 1;
    }
    QStringList paths;
    paths.reserve(items);
    for (int i = 0; i < items; ++i)
        paths.append(QDir(photoFolder).filePath(names[i % names.size()]));
    mv::HostSession session{mv::PhotoCatalog(paths)};
    mv::HostApi& api = mv::hostApi();
    api.RegisterPlugIn = &_RegisterPlugIn;
    api.GetIDList = &_GetIDList;
    api.GetSelItemsList = &_GetSelItemsList;
    api.GetThumbnailByID = &_GetThumbnailByID;
    api.GetImagePathByID = &_GetImagePathByID;
    api.CopyListToTemp = &_CopyListToTemp;
    api.SetThumbnailReadyHandler = &_SetThumbnailReadyHandler;

    int result = 0;
    {
        mv::ComposerWindow composer;
        api.GetIDList(composer.hostItems().c());
        composer.setPhotoRowCount(composer.hostItems().count());
        composer.show();
        settle(500);
        auto* strip = composer.findChild<mv::PhotoGrid*>(QStringLiteral("PhotosList"));
        if (!strip || !composer.windowHandle() || !composer.windowHandle()->isExposed()) {
            std::fprintf(stderr, "bench_strip_memory: the composer did not come up\n");
            return 1;
        }
        strip->viewport()->repaint();
        settle(500);
        const long start = residentKilobytes();

        QScrollBar* scroll = strip->verticalScrollBar();
        const auto showRow = [&](int value) {
            scroll->setValue(value);
            strip->viewport()->repaint();
            QCoreApplication::processEvents();
        };
        for (int value = 0; value <= scroll->maximum(); ++value)
            showRow(value);
        for (int value = scroll->maximum(); value >= 0; --value)
            showRow(value);
        settle(500);
        const long end = residentKilobytes();
        std::printf("rss_start_kb=%ld rss_end_kb=%ld rows=%d\n", start, end, strip->rowCount());
        result = start > 0 && end > 0 ? 0 : 1;
    }
    mv::hostApi() = mv::HostApi();
    return result;
}
