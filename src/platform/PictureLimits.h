#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QString>

namespace mv {

// Pictures from outside are refused before anything is allocated for their pixels when their
// header declares more than this many pixels (a 12000 x 8000 photo is 96 megapixels) ...
inline constexpr qint64 kMaxImagePixels = 100'000'000;
// ... or more pixels per byte of file than any real picture needs: the best a JPEG, PNG, GIF or
// fax-coded TIFF of a blank page reaches is a few thousand. A 2.6 KB file claiming 60000 x 60000
// pixels is an attack on memory, not a photo.
inline constexpr qint64 kMaxPixelsPerFileByte = 10'000;
// Pictures of up to this many pixels are never refused for their file size.
inline constexpr qint64 kAlwaysAcceptedPixels = 1'000'000;

inline bool exceedsPixelLimit(QSize declared)
{
    return qint64(declared.width()) * declared.height() > kMaxImagePixels;
}

inline bool tooLargeForFileSize(QSize declared, qint64 fileBytes)
{
    const qint64 pixels = qint64(declared.width()) * declared.height();
    return pixels > kAlwaysAcceptedPixels && pixels / kMaxPixelsPerFileByte > fileBytes;
}

// Whether a picture of the declared size may be decoded from a file of fileBytes bytes.
inline bool acceptableDeclaredSize(QSize declared, qint64 fileBytes)
{
    return declared.width() > 0 && declared.height() > 0 && !exceedsPixelLimit(declared) &&
           !tooLargeForFileSize(declared, fileBytes);
}

// Empty when a picture of the declared size may be decoded from a file of fileBytes bytes;
// otherwise why not, naming the picture: "/photos/a.jpg is too large (60000 x 60000 pixels; at
// most 100 megapixels)", "... is too large for its file size (9000 x 9000 pixels in 2770
// bytes)", "... declares no picture size".
inline QString declaredSizeRefusal(QSize declared, qint64 fileBytes, const QString& name)
{
    if (declared.width() <= 0 || declared.height() <= 0)
        return QCoreApplication::translate("mv::PictureLimits", "%1 declares no picture size")
            .arg(name);
    const QString size = QCoreApplication::translate("mv::PictureLimits", "%1 x %2 pixels")
                             .arg(declared.width())
                             .arg(declared.height());
    if (exceedsPixelLimit(declared)) {
        //: %1 is a picture file, %2 its size ("60000 x 60000 pixels"), %3 a number.
        return QCoreApplication::translate("mv::PictureLimits",
                                           "%1 is too large (%2; at most %3 megapixels)")
            .arg(name, size)
            .arg(kMaxImagePixels / 1'000'000);
    }
    if (tooLargeForFileSize(declared, fileBytes)) {
        //: %1 is a picture file, %2 its size ("9000 x 9000 pixels"), %3 the file's bytes.
        return QCoreApplication::translate("mv::PictureLimits",
                                           "%1 is too large for its file size (%2 in %3 bytes)")
            .arg(name, size)
            .arg(fileBytes);
    }
    return {};
}

} // namespace mv
