/*
 * Implements the C entry points the plug-in calls. Each one finds the live HostSession through
 * HostSession::current(), turns the plug-in's structs (item lists, string lists, bitmaps, raw byte
 * blocks) into Qt types, and hands the work to the catalog, the thumbnail service or the JPEG
 * writers. Nearly every body runs inside guarded(), so a thrown exception becomes a stderr line
 * and the function's failure value. Results go back through callbacks the plug-in supplies (add,
 * assign) or through caller buffers, which are emptied first so a failure leaves them empty. The
 * static_asserts tie each signature to its pointer type from plugin_api.h.
 */
#include "host/core/HostExports.h"

#include "host/core/HostSession.h"
#include "host/core/PluginErrorText.h"
#include "host/core/TempCopy.h"
#include "host/imageservices/ImageLimits.h"
#include "host/imageservices/NewJpegFile.h"
#include "host/imageservices/ScaledJpegCopy.h"
#include "host/photofacts/PhotoFacts.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <type_traits>

// The exports must match the interface's pointer types exactly.
static_assert(std::is_same_v<decltype(&_RegisterPlugIn), MvRegisterPlugInFn>);
static_assert(std::is_same_v<decltype(&_GetIDList), MvGetIDListFn>);
static_assert(std::is_same_v<decltype(&_GetSelItemsList), MvGetSelItemsListFn>);
static_assert(std::is_same_v<decltype(&_GetThumbnailByID), MvGetThumbnailByIDFn>);
static_assert(std::is_same_v<decltype(&_GetImagePathByID), MvGetImagePathByIDFn>);
static_assert(std::is_same_v<decltype(&_CopyListToTemp), MvCopyListToTempFn>);
static_assert(std::is_same_v<decltype(&_CopyListToTemp2), MvCopyListToTemp2Fn>);
static_assert(std::is_same_v<decltype(&_ApplyQuickFilter), MvApplyQuickFilterFn>);
static_assert(std::is_same_v<decltype(&_ResizeCompressBitmap), MvResizeCompressBitmapFn>);
static_assert(std::is_same_v<decltype(&_SetThumbnailReadyHandler), MvSetThumbnailReadyHandlerFn>);
static_assert(std::is_same_v<decltype(&_GetCustomInfo), MvGetCustomInfoFn>);
static_assert(std::is_same_v<decltype(&_HookException), MvHookExceptionFn>);

namespace {

using mv::HostSession;

// A list or bitmap is usable only when it is non-null and its size field, set by the plug-in,
// covers at least the whole struct as this code knows it; with a smaller size, fields read here
// could lie past what the plug-in filled in.
template <typename List> bool usable(const List* list)
{
    return list && list->size >= sizeof(List);
}

// Runs body and turns any C++ exception into a line on stderr: none may reach the plug-in.
template <typename Result, typename Body>
Result guarded(const char* function, Result onFailure, Body body) noexcept
{
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mailvane-host: %s failed: %s\n", function, e.what());
    } catch (...) {
        std::fprintf(stderr, "mailvane-host: %s failed\n", function);
    }
    // Reached only after a catch; onFailure is what the export hands back to the plug-in on error,
    // 0 for the uint8_t ones.
    return onFailure;
}

// Passes the plug-in a pointer to each catalog record through its add callback, in selection order
// or in catalog order. Returns 1 on success and 0 when there is no session or the list cannot be
// used, the same value guarded() gives on a throw.
uint8_t addItems(MvItemList* list, bool selectedOnly)
{
    HostSession* session = HostSession::current();
    if (!session || !usable(list) || !list->add)
        return 0;
    const mv::PhotoCatalog& catalog = session->catalog();
    if (selectedOnly) {
        for (qsizetype index : catalog.selection())
            list->add(list, &catalog.item(index).record);
    } else {
        for (qsizetype i = 0; i < catalog.size(); ++i)
            list->add(list, &catalog.item(i).record);
    }
    return 1;
}

// A missing count callback gives an empty list; a missing at callback or a null record gives -1,
// which keeps the list's length and which findById never matches, since ids start at kFirstItemId.
QList<int32_t> itemIds(const MvItemList* items)
{
    QList<int32_t> ids;
    const int32_t count = items->count ? items->count(items) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const HostItemRecord* record = items->at ? items->at(items, i) : nullptr;
        ids.append(record ? record->id : -1);
    }
    return ids;
}

// How many items after the one asked for get their thumbnails made ahead: a strip shows about
// ten, so this is the next screenful and a bit.
constexpr int kThumbnailsAhead = 16;

// The plug-in's bitmap as a picture that shares its pixels; null when it does not describe one.
QImage pictureOf(const MvBitmap* bitmap)
{
    // Rejects a short struct, missing pixels or a non-positive side.
    if (!usable(bitmap) || !bitmap->pixels || bitmap->width <= 0 || bitmap->height <= 0)
        return {};
    // The product is taken in 64 bits so two large int32 sides cannot overflow before the
    // comparison.
    if (qint64(bitmap->width) * bitmap->height > mv::kMaxImagePixels)
        return {};
    int bytesPerPixel = 0;
    QImage::Format format = QImage::Format_Invalid;
    if (bitmap->format == MV_BITMAP_RGB24) {
        bytesPerPixel = 3;
        format = QImage::Format_RGB888;
    } else if (bitmap->format == MV_BITMAP_ARGB32) {
        bytesPerPixel = 4;
        format = QImage::Format_ARGB32;
    }
    // Only these two formats are understood, and each row must fit in the stride: e.g. width 100
    // in RGB24 needs a stride of at least 300 bytes, or QImage would read past each row.
    if (format == QImage::Format_Invalid || bitmap->stride < qint64(bitmap->width) * bytesPerPixel)
        return {};
    // This QImage constructor wraps the plug-in's buffer without copying it, so the picture is
    // only valid while the plug-in keeps its pixels, which holds for the length of the call that
    // uses it.
    return QImage(bitmap->pixels, bitmap->width, bitmap->height, bitmap->stride, format);
}

void assignThumbnail(MvBitmap* bitmap, const QImage& picture)
{
    // assign is always given ARGB32 pixels, whatever the source format; a null picture converts to
    // null and the bitmap is left untouched.
    const QImage thumb = picture.convertToFormat(QImage::Format_ARGB32);
    if (!thumb.isNull()) {
        bitmap->assign(bitmap, thumb.width(), thumb.height(), int32_t(thumb.bytesPerLine()),
                       MV_BITMAP_ARGB32, thumb.constBits());
    }
}

QString pluginFileName(void* module)
{
    link_map* map = nullptr;
    // The dynamic linker's link map for the handle names the file the plug-in was loaded from; any
    // failure gives an empty name, which PluginErrorText::compose then leaves out of the details.
    if (!module || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return QFile::decodeName(map->l_name);
}

QStringList texts(const MvStringList* list)
{
    QStringList result;
    if (!usable(list) || !list->count || !list->at)
        return result;
    for (int32_t i = 0, n = list->count(list); i < n; ++i) {
        const char* text = list->at(list, i);
        // A null entry becomes an empty string, so each frame keeps its position in the trace.
        result.append(QString::fromUtf8(text ? text : ""));
    }
    return result;
}

} // namespace

extern "C" {

void _RegisterPlugIn(uintptr_t composerWindow)
{
    // Only stores the window handle in the session and is ignored when there is none.
    if (HostSession* session = HostSession::current())
        session->registerComposer(composerWindow);
}

uint8_t _GetIDList(MvItemList* list)
{
    return guarded("_GetIDList", uint8_t(0), [&] { return addItems(list, false); });
}

uint8_t _GetSelItemsList(MvItemList* list)
{
    // Like _GetIDList but walks the catalog's selection, so the plug-in receives the selected
    // records in selection order.
    return guarded("_GetSelItemsList", uint8_t(0), [&] { return addItems(list, true); });
}

void _GetThumbnailByID(int32_t id, int32_t cellSize, MvBitmap* bitmap)
{
    guarded("_GetThumbnailByID", 0, [&] {
        HostSession* session = HostSession::current();
        // Leaves the bitmap untouched when the session, the bitmap, its assign callback or the
        // cell size is missing.
        if (!session || !usable(bitmap) || !bitmap->assign || cellSize <= 0)
            return 0;
        // The following items first, so that the workers are at them while this one is made.
        session->prefetchThumbnails(id, cellSize, kThumbnailsAhead);
        // With a listener registered the call never waits: a thumbnail not yet made leaves the
        // bitmap empty, and the listener is later called with this id and size. Without a listener
        // the thumbnail is made right here.
        if (session->hasThumbnailListener()) {
            bool pending = false;
            assignThumbnail(bitmap, session->thumbnailIfReady(id, cellSize, &pending));
        } else {
            assignThumbnail(bitmap, session->thumbnail(id, cellSize));
        }
        return 0;
    });
}

void _GetImagePathByID(int32_t id, char* buffer, int32_t bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return;
    // Emptied before anything can fail, so every early return and any exception leave the plug-in
    // an empty string.
    buffer[0] = '\0';
    guarded("_GetImagePathByID", 0, [&] {
        HostSession* session = HostSession::current();
        const mv::PhotoItem* item = session ? session->catalog().findById(id) : nullptr;
        if (!item)
            return 0;
        const QByteArray path = QFile::encodeName(item->path);
        // A cut path would name another file: better none at all.
        if (path.size() >= bufferSize) {
            std::fprintf(stderr, "mailvane-host: path longer than %d bytes: %s\n", bufferSize - 1,
                         path.constData());
            return 0;
        }
        // The +1 copies the terminating NUL that QByteArray keeps after its data.
        std::memcpy(buffer, path.constData(), size_t(path.size()) + 1);
        return 0;
    });
}

uint8_t _CopyListToTemp(const MvItemList* items, const char* folder, int32_t width, int32_t height,
                        int32_t qualityTimes10, CopyProgressHandler progress, void* progressContext,
                        MvStringList* outPaths)
{
    // The same call with no flags, so MV_COPY_KEEP_LOCATION is never set.
    return _CopyListToTemp2(items, folder, width, height, qualityTimes10, progress, progressContext,
                            outPaths, 0);
}

uint8_t _CopyListToTemp2(const MvItemList* items, const char* folder, int32_t width, int32_t height,
                         int32_t qualityTimes10, CopyProgressHandler progress,
                         void* progressContext, MvStringList* outPaths, uint32_t flags)
{
    return guarded("_CopyListToTemp2", uint8_t(0), [&]() -> uint8_t {
        HostSession* session = HostSession::current();
        // outPaths needs add because every copy is reported through it; items only has to be
        // usable, since itemIds copes with missing callbacks.
        if (!session || !usable(items) || !folder || !usable(outPaths) || !outPaths->add)
            return 0;
        // The value is the plug-in's quality position (0 to 10) times 10: JPEG quality 0 to 100.
        const int quality = std::clamp(int(qualityTimes10), 0, 100);
        // Called on this thread while the photos are done on others.
        const auto reportProgress = [&](int position) {
            // Keep the plug-in's progress window alive and its Cancel button clickable.
            QCoreApplication::processEvents();
            uint8_t cancel = 0;
            if (progress)
                progress(progressContext, position, nullptr, &cancel);
            // True means go on; the plug-in asks to stop by setting cancel to nonzero.
            return cancel == 0;
        };
        const mv::Partial<QStringList> copies = mv::copyPhotosToFolder(
            session->catalog(), itemIds(items), QFile::decodeName(folder), QSize(width, height),
            quality, reportProgress, (flags & MV_COPY_KEEP_LOCATION) != 0);
        // Paths of the copies made are added even when the status is not ok, so the plug-in can
        // receive paths and still get 0 back.
        for (const QString& path : copies.value)
            outPaths->add(outPaths, QFile::encodeName(path).constData());
        for (const QString& error : copies.status.failure().messages())
            std::fprintf(stderr, "mailvane-host: %s\n", qPrintable(error));
        return copies.status.ok() ? 1 : 0;
    });
}

void _ApplyQuickFilter(int32_t id, const uint8_t* blockA, const uint8_t* blockB,
                       const char* destination)
{
    guarded("_ApplyQuickFilter", 0, [&] {
        HostSession* session = HostSession::current();
        const mv::PhotoItem* item = session ? session->catalog().findById(id) : nullptr;
        // An unknown id, a missing block or an empty destination does nothing.
        if (!item || !blockA || !blockB || !destination || !*destination)
            return 0;
        MvQuickFilterBlock filter;
        MvQuickSaveBlock save;
        // The blocks arrive as raw bytes and are copied into local structs, so they are never read
        // through pointers that may not be aligned for those types.
        std::memcpy(&filter, blockA, sizeof filter);
        std::memcpy(&save, blockB, sizeof save);
        // Only the conversion itself is known here: no filter, JPEG output.
        if (filter.filter != 0 || save.format != 1) {
            std::fprintf(stderr,
                         "mailvane-host: _ApplyQuickFilter: filter %d to format %d is "
                         "not supported\n",
                         filter.filter, save.format);
            return 0;
        }
        // A photo converted for sending as is keeps everything, its position too.
        const mv::Status written =
            mv::writeJpegCopy(item->path, QFile::decodeName(destination), {},
                              std::clamp(int(save.quality), 0, 100), {}, true);
        // Failure is only logged, since the function returns nothing to the plug-in.
        if (!written)
            std::fprintf(stderr, "mailvane-host: %s\n", qPrintable(written.error()));
        return 0;
    });
}

void _ResizeCompressBitmap(const MvBitmap* bitmap, int32_t width, int32_t height, int32_t quality,
                           int32_t flags, const char* folder, const char* baseName,
                           char* resultPath)
{
    if (!resultPath)
        return;
    // Emptied first so that any failure, a throw included, leaves no path.
    resultPath[0] = '\0';
    guarded("_ResizeCompressBitmap", 0, [&] {
        const QImage picture = pictureOf(bitmap);
        // Only a flags value of 1 is handled; any other value is refused the same way as a bad
        // bitmap.
        if (picture.isNull() || flags != 1 || !folder || !baseName) {
            std::fprintf(stderr, "mailvane-host: _ResizeCompressBitmap: no usable bitmap, "
                                 "flags, folder or name\n");
            return 0;
        }
        // A box is passed only when both sides are positive; e.g. 800 by 0 gives an invalid QSize.
        const QSize box = width > 0 && height > 0 ? QSize(width, height) : QSize();
        const mv::Result<QString> written =
            mv::writeNewJpegFile(picture, QFile::decodeName(folder), QFile::decodeName(baseName),
                                 box, std::clamp(int(quality), 0, 100));
        if (!written) {
            std::fprintf(stderr, "mailvane-host: %s\n", qPrintable(written.error()));
            return 0;
        }
        const QByteArray path = QFile::encodeName(written.value());
        // A cut path would name another file: better none at all.
        if (path.size() >= MV_PATH_BUFFER_SIZE) {
            std::fprintf(stderr, "mailvane-host: path longer than %d bytes: %s\n",
                         MV_PATH_BUFFER_SIZE - 1, path.constData());
            // The file that was written is removed, since no path naming it can be returned.
            QFile::remove(written.value());
            return 0;
        }
        std::memcpy(resultPath, path.constData(), size_t(path.size()) + 1);
        return 0;
    });
}

void _SetThumbnailReadyHandler(MvThumbnailReadyHandler handler, void* context)
{
    guarded("_SetThumbnailReadyHandler", 0, [&] {
        HostSession* session = HostSession::current();
        if (!session)
            return 0;
        // Clearing the listener also drops the pending set, so thumbnails that become ready
        // afterwards are announced to no one.
        if (!handler) {
            session->setThumbnailListener({});
            return 0;
        }
        // handler and context are captured by value. The inner guarded() stops an exception from
        // inside the handler from unwinding into the thumbnail service's signal. Replacing the
        // listener clears the pending set, so a thumbnail already pending is never announced to
        // the new handler.
        session->setThumbnailListener([handler, context](int32_t id, int size) {
            guarded("thumbnail ready handler", 0, [&] {
                handler(context, id, size);
                return 0;
            });
        });
        return 0;
    });
}

void _GetCustomInfo(int32_t id, const uint16_t* codes, int32_t codeCount, MvStringList* lines)
{
    // Checked before guarded(), so with no codes or no usable list nothing is added at all.
    if (!usable(lines) || !lines->add || !codes || codeCount <= 0)
        return;
    guarded("_GetCustomInfo", 0, [&] {
        HostSession* session = HostSession::current();
        const mv::PhotoItem* item = session ? session->catalog().findById(id) : nullptr;
        const QList<quint16> asked(codes, codes + codeCount);
        // One line per code even for an unknown item: the plug-in reads as many as it asked for.
        QStringList facts = item ? mv::readPhotoFacts(item->path, asked) : QStringList();
        // resize pads with empty strings or trims to codeCount: e.g. 5 codes for an unknown item
        // give 5 empty lines.
        facts.resize(codeCount);
        for (const QString& fact : facts)
            lines->add(lines, fact.toUtf8().constData());
        return 0;
    });
}

void _HookException(void* pluginModule, const char* sender, const MvErrorInfo* error,
                    const MvStringList* stackTrace)
{
    guarded("_HookException", 0, [&] {
        // The class name and message are read only from a usable struct; otherwise the translated
        // "unknown error" is used and no class is named.
        const bool hasError = usable(error);
        const QString message =
            hasError && error->message
                ? QString::fromUtf8(error->message)
                : QCoreApplication::translate("mv::HostExports", "unknown error");
        const auto text = mv::PluginErrorText::compose(
            pluginFileName(pluginModule), QString::fromUtf8(sender ? sender : ""),
            QString::fromUtf8(hasError && error->className ? error->className : ""), message,
            texts(stackTrace));
        // With a session, reportError writes stderr and may also show the error; without one, the
        // same two parts are printed here.
        if (HostSession* session = HostSession::current())
            session->reportError(text.summary, text.details);
        else
            std::fprintf(stderr, "mailvane-host: %s\n%s\n", qPrintable(text.summary),
                         qPrintable(text.details));
        return 0;
    });
}

} // extern "C"
