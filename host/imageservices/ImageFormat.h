#pragma once

#include <QByteArrayView>
#include <QString>

namespace mv {

// The image formats the host offers as photos. They are told apart by their first bytes, never
// by the file name, so a renamed file is still recognised and a text file called "x.jpg" is not.
enum class ImageFormat
{
    Unknown,
    Jpeg,
    Png,
    Gif,
    Bmp,
    Tiff,
    WebP
};

// Bytes needed by detectImageFormat().
inline constexpr qsizetype kImageSignatureSize = 32;

ImageFormat detectImageFormat(QByteArrayView head);
// Reads the first bytes of a file; Unknown when it cannot be read or is not a regular file.
ImageFormat detectImageFileFormat(const QString& path);
// The name Qt's image plug-ins know the format by ("jpeg", "png", ...); empty for Unknown.
QByteArray imageFormatReaderName(ImageFormat format);

} // namespace mv
