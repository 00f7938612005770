#pragma once

// The reference host's own functions (host/core/HostExports.h) over real picture files, as the
// plug-in sees them through its host table, with the calls counted. A test can take any
// optional function away, or put its own in place of one.

#include "host/core/HostExports.h"
#include "host/core/HostSession.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// What the plug-in asked of the host.
struct HostCalls
{
    QList<int32_t> thumbnailIds; // one entry per _GetThumbnailByID
    bool thumbnailWithoutLock = false;
    int copyLists = 0;
    QList<int> copyListItems; // the item count of each _CopyListToTemp
    QSize copySize;
    int copyQuality = -1;
    bool copyWithoutLock = false;
    int quickFilters = 0;
    int compressions = 0;
    QSize compressSize;
    int compressQuality = -1;
};

inline HostCalls& calls()
{
    static HostCalls recorded;
    return recorded;
}

// Replaces the host's copy when set; gets the host's own function to call on.
using CopyListStandIn =
    std::function<uint8_t(MvCopyListToTempFn host, const MvItemList* items, const char* folder,
                          int32_t width, int32_t height, int32_t quality,
                          CopyProgressHandler progress, void* context, MvStringList* outPaths)>;
inline CopyListStandIn& copyListStandIn()
{
    static CopyListStandIn standIn;
    return standIn;
}

inline void countedThumbnail(int32_t id, int32_t size, MvBitmap* bitmap)
{
    calls().thumbnailIds.append(id);
    if (!mv::HostCallLock.heldByCurrentThread())
        calls().thumbnailWithoutLock = true;
    _GetThumbnailByID(id, size, bitmap);
}

inline uint8_t countedCopyList(const MvItemList* items, const char* folder, int32_t width,
                               int32_t height, int32_t quality, CopyProgressHandler progress,
                               void* context, MvStringList* outPaths)
{
    ++calls().copyLists;
    calls().copyListItems.append(items->count(items));
    calls().copySize = QSize(width, height);
    calls().copyQuality = quality;
    if (!mv::HostCallLock.heldByCurrentThread())
        calls().copyWithoutLock = true;
    if (copyListStandIn())
        return copyListStandIn()(&_CopyListToTemp, items, folder, width, height, quality, progress,
                                 context, outPaths);
    return _CopyListToTemp(items, folder, width, height, quality, progress, context, outPaths);
}

inline void countedQuickFilter(int32_t id, const uint8_t* blockA, const uint8_t* blockB,
                               const char* destination)
{
    ++calls().quickFilters;
    _ApplyQuickFilter(id, blockA, blockB, destination);
}

inline void countedCompression(const MvBitmap* bitmap, int32_t width, int32_t height,
                               int32_t quality, int32_t flags, const char* folder,
                               const char* baseName, char* resultPath)
{
    ++calls().compressions;
    calls().compressSize = QSize(width, height);
    calls().compressQuality = quality;
    _ResizeCompressBitmap(bitmap, width, height, quality, flags, folder, baseName, resultPath);
}

// A session of the reference host over photos, its functions in the plug-in's host table for
// as long as it lives.
class PhotoTestHost
{
  public:
    explicit PhotoTestHost(const QStringList& photos, const QList<qsizetype>& selected = {})
        : m_session(mv::PhotoCatalog(photos))
    {
        m_session.catalog().setSelection(selected);
        calls() = HostCalls();
        copyListStandIn() = nullptr;
        mv::HostApi& api = mv::hostApi();
        api = mv::HostApi();
        api.RegisterPlugIn = &_RegisterPlugIn;
        api.GetIDList = &_GetIDList;
        api.GetSelItemsList = &_GetSelItemsList;
        api.GetThumbnailByID = &countedThumbnail;
        api.GetImagePathByID = &_GetImagePathByID;
        api.CopyListToTemp = &countedCopyList;
        api.ApplyQuickFilter = &countedQuickFilter;
        api.GetCustomInfo = &_GetCustomInfo;
        api.ResizeCompressBitmap = &countedCompression;
        api.SetThumbnailReadyHandler = &_SetThumbnailReadyHandler;
    }
    ~PhotoTestHost()
    {
        mv::hostApi() = mv::HostApi();
        copyListStandIn() = nullptr;
    }
    PhotoTestHost(const PhotoTestHost&) = delete;
    PhotoTestHost& operator=(const PhotoTestHost&) = delete;

    mv::HostSession& session() { return m_session; }
    int32_t id(int index) const { return m_session.catalog().item(index).record.id; }

  private:
    mv::HostSession m_session;
};

// A real picture file in the format its name says (JPEG, PNG, ...): a plain colour with a
// darker square in the middle, so that scaling and placing can be seen.
inline QString writePicture(const QString& path, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2),
                     colour.darker(200));
    painter.end();
    if (!picture.save(path, nullptr, 90))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QString writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace testsupport
