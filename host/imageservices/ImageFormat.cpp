/*
 * Identifies image formats from their first bytes. detectImageFormat checks magic signatures in a
 * fixed order. detectImageFileFormat feeds it the head of a file opened through openPictureFile.
 * imageFormatReaderName gives the Qt image reader name for a detected format. Unknown means that
 * no signature matched or that the file could not be opened.
 */
#include "host/imageservices/ImageFormat.h"

#include "host/imageservices/PictureFile.h"

#include <QFile>

#include <array>
#include <cstdint>

namespace mv {
namespace {

bool startsWith(QByteArrayView head, QByteArrayView signature)
{
    return head.size() >= signature.size() && head.first(signature.size()) == signature;
}

quint32 littleEndian32(QByteArrayView bytes, qsizetype offset)
{
    quint32 value = 0;
    // Builds the value from the highest byte down, so the bytes 28 00 00 00 give 40.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// "BM" alone is too weak a signature (plenty of text starts with it), so also require one of
// the known DIB header sizes at offset 14.
bool isBmp(QByteArrayView head)
{
    // Needs 18 bytes, because the 4-byte header size occupies bytes 14 to 17.
    if (!startsWith(head, "BM") || head.size() < 18)
        return false;
    static constexpr std::array<quint32, 7> kHeaderSizes = {12, 40, 52, 56, 64, 108, 124};
    const quint32 size = littleEndian32(head, 14);
    for (quint32 known : kHeaderSizes) {
        if (size == known)
            return true;
    }
    return false;
}

bool isWebP(QByteArrayView head)
{
    // Other formats also start with RIFF, so the form type in bytes 8 to 11 must also be WEBP.
    return head.size() >= 12 && startsWith(head, "RIFF") && head.sliced(8, 4) == "WEBP";
}

} // namespace

ImageFormat detectImageFormat(QByteArrayView head)
{
    if (startsWith(head, "\xFF\xD8\xFF"))
        return ImageFormat::Jpeg;
    if (startsWith(head, "\x89PNG\r\n\x1A\n"))
        return ImageFormat::Png;
    if (startsWith(head, "GIF87a") || startsWith(head, "GIF89a"))
        return ImageFormat::Gif;
    if (isBmp(head))
        return ImageFormat::Bmp;
    // The explicit length of 4 keeps the zero byte inside the signature; a plain string literal
    // would end at that byte.
    if (startsWith(head, QByteArrayView("II*\0", 4)) ||
        startsWith(head, QByteArrayView("MM\0*", 4)))
        return ImageFormat::Tiff;
    if (isWebP(head))
        return ImageFormat::WebP;
    return ImageFormat::Unknown;
}

ImageFormat detectImageFileFormat(const QString& path)
{
    QFile file;
    if (!openPictureFile(file, path))
        return ImageFormat::Unknown;
    // A file shorter than kImageSignatureSize gives a shorter head, and each check tests the
    // length before comparing.
    return detectImageFormat(file.read(kImageSignatureSize));
}

QByteArray imageFormatReaderName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Jpeg:
        return "jpeg";
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Gif:
        return "gif";
    case ImageFormat::Bmp:
        return "bmp";
    case ImageFormat::Tiff:
        return "tiff";
    case ImageFormat::WebP:
        return "webp";
    case ImageFormat::Unknown:
        break;
    }
    // Unknown gives an empty name.
    return {};
}

} // namespace mv
