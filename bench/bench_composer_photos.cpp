// The composer's memory and time for photos placed in the message (see README.md,
// bench/composer-photos):
//   bench_composer_photos --mode asis|optimize --count N PHOTO...
// runs the composer on the offscreen platform (a home folder of its own), places N photos (the
// given ones, repeated) the way the resize dialog does: "asis" copies each file into the working
// folder and places the copy, "optimize" has the host scale them all to fit 1024 x 768 at
// quality 80 into the working folder in one call and places what it wrote. It prints
// "seconds=S copied_seconds=S shown_seconds=S rss_before_kb=N rss_after_kb=N placed=N decoded=N
// page_px=N": from the first photo to all of them laid out and painted (the photos out of view as
// placeholders of their size), of which the copying or scaling into the working folder took
// copied_seconds, and to the photos in view decoded and painted too; the resident memory before
// and after; how many photos the editor holds decoded then, and the width it holds them at
// (device pixels).

#include "bench/ProcessMemory.h"
#include "composer/ComposerWindow.h"
#include "editor/MessageEditor.h"
#include "host/core/HostExports.h"
#include "host/core/HostSession.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostStringList.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using bench::residentKilobytes;
using bench::settle;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_composer_photos --mode asis|optimize --count N PHOTO...\n");
    return 2;
}

void noProgress(void*, int32_t, void*, uint8_t* cancel)
{
    if (cancel)
        *cancel = 0;
}

} // namespace

int main(int argc, char** argv)
{
    QString mode;
    int count = 0;
    QStringList photos;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc)
            mode = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else
            photos.append(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());
    }
    if ((mode != u"asis" && mode != u"optimize") || count <= 0 || photos.isEmpty())
        return usage();

    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(photos[i % photos.size()]);
    // The host knows the photos only when it is to scale them: knowing them, it makes their
    // thumbnails in the background, which is not what is measured.
    mv::HostSession session{mv::PhotoCatalog(mode == u"optimize" ? paths : QStringList())};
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
        // The host's items, for "optimize"; the strip stays empty, so that making its
        // thumbnails does not run beside what is measured.
        api.GetIDList(composer.hostItems().c());
        // At the size it opens at, as a user first sees it.
        composer.show();
        settle(500);
        // Until whatever started with the window (the host's thumbnails of its photos) is done.
        for (long last = 0, now = residentKilobytes(); std::abs(now - last) > 1024;
             now = residentKilobytes()) {
            last = now;
            settle(300);
        }
        const QString working = composer.workingFolder();
        if (!composer.windowHandle() || !composer.windowHandle()->isExposed() ||
            working.isEmpty()) {
            std::fprintf(stderr, "bench_composer_photos: the composer did not come up\n");
            return 1;
        }
        const long before = residentKilobytes();
        QElapsedTimer timer;
        timer.start();
        QStringList placed;
        if (mode == u"asis") {
            for (int i = 0; i < count; ++i) {
                // As the resize dialog places a photo as it is: a copy in the working folder.
                const QString copy = QDir(working).filePath(
                    QStringLiteral("%1-%2").arg(i).arg(QFileInfo(paths[i]).fileName()));
                if (!QFile::copy(paths[i], copy))
                    return 1;
                placed.append(copy);
            }
        } else {
            mv::HostStringList outputs;
            api.CopyListToTemp(composer.hostItems().c(), QFile::encodeName(working).constData(),
                               1024, 768, 80, &noProgress, nullptr, outputs.c());
            for (int i = 0; i < outputs.count(); ++i)
                placed.append(QFile::decodeName(outputs.at(i).c_str()));
        }
        const double copiedSeconds = timer.nsecsElapsed() / 1e9;
        for (const QString& path : placed) {
            if (!composer.placePhotoFile(path)) {
                std::fprintf(stderr, "bench_composer_photos: %s was not placed\n",
                             qPrintable(path));
                return 1;
            }
        }
        auto* editor = composer.findChild<mv::MessageEditor*>(QStringLiteral("WYSIWYGEditor"));
        editor->document()->documentLayout()->documentSize();
        editor->viewport()->repaint();
        QCoreApplication::processEvents();
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The photos in view are decoded on worker threads once the view has settled: until
        // they are shown, and none is still being decoded.
        settle(60);
        while (editor->decodingPictures() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        editor->viewport()->repaint();
        const double shownSeconds = timer.nsecsElapsed() / 1e9;
        settle(300);
        const long after = residentKilobytes();
        int decoded = 0;
        for (const QString& path : std::as_const(placed))
            decoded += editor->holdsDecodedPicture(path) ? 1 : 0;
        std::printf("seconds=%.3f copied_seconds=%.3f shown_seconds=%.3f rss_before_kb=%ld "
                    "rss_after_kb=%ld placed=%lld decoded=%d page_px=%d\n",
                    seconds, copiedSeconds, shownSeconds, before, after, qlonglong(placed.size()),
                    decoded, editor->pagePixelWidth());
        result = before > 0 && after > 0 ? 0 : 1;
    }
    mv::hostApi() = mv::HostApi();
    return result;
}
