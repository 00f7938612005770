#include "mail/body/PictureCheck.h"

#include "platform/PictureLimits.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace mv {

namespace {

// Why a picture is damaged, shown after "<name> is damaged: ".
QString damageText(const char* why)
{
    return QCoreApplication::translate("mv::PictureCheck", why);
}

QString endsEarly()
{
    return damageText(QT_TRANSLATE_NOOP("mv::PictureCheck", "the file ends early"));
}

quint32 bigEndian16(QByteArrayView data, qsizetype at)
{
    return quint32(uchar(data[at])) << 8 | uchar(data[at + 1]);
}

quint32 bigEndian32(QByteArrayView data, qsizetype at)
{
    return bigEndian16(data, at) << 16 | bigEndian16(data, at + 2);
}

// Entropy-coded data end at the first marker that is neither a stuffed 0xFF 0x00 nor a restart
// marker (ITU T.81 B.1.1.5); returns its position, or -1 when the data run to the end of file.
qsizetype endOfScan(QByteArrayView data, qsizetype at)
{
    for (;;) {
        const void* found = std::memchr(data.data() + at, 0xFF, size_t(data.size() - at));
        if (!found)
            return -1;
        at = static_cast<const char*>(found) - data.data();
        if (at + 1 >= data.size())
            return -1;
        const uchar next = uchar(data[at + 1]);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
            at += 2;
        else if (next == 0xFF)
            at += 1; // fill byte before a marker
        else
            return at;
    }
}

bool isFrameHeader(uchar marker)
{
    // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC)
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

QString jpegDamage(QByteArrayView data, QSize* declared)
{
    bool scanned = false;
    qsizetype at = 2; // after SOI
    for (;;) {
        if (at >= data.size())
            return endsEarly();
        if (uchar(data[at]) != 0xFF)
            return damageText(
                QT_TRANSLATE_NOOP("mv::PictureCheck", "no JPEG marker where one must be"));
        while (at < data.size() && uchar(data[at]) == 0xFF)
            ++at;
        if (at >= data.size())
            return endsEarly();
        const uchar marker = uchar(data[at++]);
        if (marker == 0xD9) // EOI
            return scanned ? QString()
                           : damageText(
                                 QT_TRANSLATE_NOOP("mv::PictureCheck", "it holds no picture data"));
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (marker == 0x00 || marker == 0xD8)
            return damageText(
                QT_TRANSLATE_NOOP("mv::PictureCheck", "no JPEG marker where one must be"));
        if (at + 2 > data.size())
            return endsEarly();
        const qsizetype length = bigEndian16(data, at);
        if (length < 2)
            return damageText(
                QT_TRANSLATE_NOOP("mv::PictureCheck", "a JPEG segment has an impossible length"));
        if (at + length > data.size())
            return endsEarly();
        if (isFrameHeader(marker) && !declared->isValid() && length >= 7)
            *declared = QSize(int(bigEndian16(data, at + 5)), int(bigEndian16(data, at + 3)));
        at += length;
        if (marker == 0xDA) { // SOS: the compressed data follow
            scanned = true;
            // A photo that ends with its end marker is whole; only one that does not (cut off,
            // or with bytes after its end) is looked through, which takes time for big photos.
            if (data.endsWith("\xFF\xD9"))
                return {};
            at = endOfScan(data, at);
            if (at < 0)
                return endsEarly();
        }
    }
}

// Sub-blocks: a size byte, that many bytes, ..., a zero size.
bool skipSubBlocks(QByteArrayView data, qsizetype& at)
{
    for (;;) {
        if (at >= data.size())
            return false;
        const int size = uchar(data[at++]);
        if (size == 0)
            return true;
        at += size;
    }
}

qsizetype colourTableSize(uchar flags)
{
    return (flags & 0x80) ? 3 * (qsizetype(1) << ((flags & 7) + 1)) : 0;
}

quint32 littleEndian16(QByteArrayView data, qsizetype at)
{
    return quint32(uchar(data[at + 1])) << 8 | uchar(data[at]);
}

// The declared size of a GIF: its screen, grown to hold every picture placed on it.
void growToHold(QSize* declared, quint32 right, quint32 bottom)
{
    *declared =
        QSize(std::max(declared->width(), int(right)), std::max(declared->height(), int(bottom)));
}

QString gifDamage(QByteArrayView data, QSize* declared)
{
    if (data.size() < 13)
        return endsEarly();
    *declared = QSize(0, 0);
    growToHold(declared, littleEndian16(data, 6), littleEndian16(data, 8));
    qsizetype at = 13 + colourTableSize(uchar(data[10]));
    int pictures = 0;
    for (;;) {
        if (at >= data.size())
            return pictures > 0 && at == data.size() ? QString() : endsEarly();
        const uchar block = uchar(data[at++]);
        if (block == 0x3B) // trailer
            return pictures > 0
                       ? QString()
                       : damageText(QT_TRANSLATE_NOOP("mv::PictureCheck", "it holds no picture"));
        if (block == 0x21) { // extension: label, sub-blocks
            ++at;
            if (!skipSubBlocks(data, at))
                return endsEarly();
        } else if (block == 0x2C) { // image descriptor, colour table, code size, sub-blocks
            if (at + 9 > data.size())
                return endsEarly();
            growToHold(declared, littleEndian16(data, at) + littleEndian16(data, at + 4),
                       littleEndian16(data, at + 2) + littleEndian16(data, at + 6));
            at += 9 + colourTableSize(uchar(data[at + 8]));
            if (at >= data.size())
                return endsEarly();
            const int codeSize = uchar(data[at++]);
            if (codeSize < 1 || codeSize > 11)
                return damageText(QT_TRANSLATE_NOOP("mv::PictureCheck",
                                                    "a GIF picture has an impossible code size"));
            if (!skipSubBlocks(data, at))
                return endsEarly();
            ++pictures;
        } else {
            return damageText(
                QT_TRANSLATE_NOOP("mv::PictureCheck", "no GIF block where one must be"));
        }
    }
}

int clampedSide(quint32 side)
{
    return int(std::min<quint32>(side, quint32(std::numeric_limits<int>::max())));
}

QString pngDamage(QByteArrayView data, QSize* declared)
{
    qsizetype at = 8; // after the signature
    bool header = false;
    bool pixels = false;
    for (;;) {
        if (at + 12 > data.size())
            return endsEarly();
        const qint64 length = bigEndian32(data, at);
        const auto isType = [&](const char* name) {
            return std::memcmp(data.data() + at + 4, name, 4) == 0;
        };
        if (length > 0x7FFFFFFF)
            return damageText(
                QT_TRANSLATE_NOOP("mv::PictureCheck", "a PNG chunk has an impossible length"));
        if (!header && !isType("IHDR"))
            return damageText(QT_TRANSLATE_NOOP("mv::PictureCheck", "the PNG header is missing"));
        if (!header && length >= 8 && at + 16 <= data.size())
            *declared = QSize(clampedSide(bigEndian32(data, at + 8)),
                              clampedSide(bigEndian32(data, at + 12)));
        header = true;
        pixels = pixels || isType("IDAT");
        if (at + 12 + length > data.size())
            return endsEarly();
        const bool end = isType("IEND");
        at += 12 + length;
        if (end)
            return pixels ? QString()
                          : damageText(
                                QT_TRANSLATE_NOOP("mv::PictureCheck", "it holds no picture data"));
    }
}

// The structure walk: why the picture is not whole (empty when it is), and its declared size.
QString walkPicture(QByteArrayView data, PictureFormat format, QSize* declared)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return jpegDamage(data, declared);
    case PictureFormat::Gif:
        return gifDamage(data, declared);
    case PictureFormat::Png:
        return pngDamage(data, declared);
    case PictureFormat::Unknown:
        break;
    }
    return {};
}

} // namespace

PictureFormat pictureFormatOf(QByteArrayView head)
{
    if (head.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return PictureFormat::Gif;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    return PictureFormat::Unknown;
}

QByteArray pictureMimeType(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "image/jpeg";
    case PictureFormat::Gif:
        return "image/gif";
    case PictureFormat::Png:
        return "image/png";
    case PictureFormat::Unknown:
        break;
    }
    return {};
}

QString pictureDamage(QByteArrayView data, PictureFormat format)
{
    QSize declared;
    return walkPicture(data, format, &declared);
}

QSize declaredPictureSize(QByteArrayView data, PictureFormat format)
{
    QSize declared;
    walkPicture(data, format, &declared);
    return declared;
}

Result<PictureFormat> checkPictureFile(const QString& path, const QString& name,
                                       QSize* declaredSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QCoreApplication::translate("mv::PictureCheck", "Cannot read %1: %2")
                           .arg(name, file.errorString()),
                       file.errorString()};
    // Mapped rather than read: a photo's bytes are only looked through once.
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    QByteArray read;
    if (!mapped && size > 0) {
        read = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Failure{QCoreApplication::translate("mv::PictureCheck", "Cannot read %1: %2")
                               .arg(name, file.errorString()),
                           file.errorString()};
    }
    const QByteArrayView data =
        mapped ? QByteArrayView(reinterpret_cast<const char*>(mapped), size) : QByteArrayView(read);
    const PictureFormat format = pictureFormatOf(data);
    QSize declared;
    if (const QString damage = walkPicture(data, format, &declared); !damage.isEmpty())
        //: %1 is a picture file, %2 what is wrong with it ("the file ends early").
        return Failure{
            QCoreApplication::translate("mv::PictureCheck", "%1 is damaged: %2").arg(name, damage),
            damage};
    // What a mail program or the scaling would allocate for it: the limits of every picture
    // from outside.
    if (format != PictureFormat::Unknown) {
        if (const QString refused = declaredSizeRefusal(declared, size, name); !refused.isEmpty())
            return Failure{refused, QStringLiteral("%1 x %2 pixels in %3 bytes")
                                        .arg(declared.width())
                                        .arg(declared.height())
                                        .arg(size)};
    }
    if (declaredSize)
        *declaredSize = declared;
    return format;
}

} // namespace mv
