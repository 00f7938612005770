#pragma once

// Damaged pictures of every format a user may hand the host, made from good ones at run time:
// cut off half-way, empty, with the wrong signature, and claiming a huge size in an otherwise
// intact header. What the decoders meet when a download broke or a file was made to hurt.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QString>
#include <QtEndian>

namespace testsupport {

struct DamagedPicture
{
    QString name;    // file name, e.g. "truncated.png"
    QByteArray data; // its bytes
};

// A good picture of the format (jpeg, png, gif, tiff, webp), 64 x 48, plain with a square.
// Qt writes no GIF: that one is the mail tests' frame.gif fixture.
inline QByteArray goodPicture(const QByteArray& format, const QString& testDataDir)
{
    if (format == "gif") {
        QFile file(testDataDir + QStringLiteral("/mail/frame.gif"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QPainter painter(&picture);
    painter.fillRect(16, 12, 32, 24, QColor(200, 80, 40));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    if (!writer.write(picture))
        qFatal("cannot write a %s picture: %s", format.constData(),
               qPrintable(writer.errorString()));
    return bytes;
}

inline quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBig16(QByteArray& bytes, qsizetype at, quint16 value)
{
    qToBigEndian(value, bytes.data() + at);
}

inline void putBig32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToBigEndian(value, bytes.data() + at);
}

// The same picture with its header claiming width x height (as far as the format can say it),
// everything else left intact (a PNG's header checksum is made to fit).
inline QByteArray claimingSize(const QByteArray& format, QByteArray bytes, quint32 width,
                               quint32 height)
{
    if (format == "jpeg") {
        // The frame header (SOF0..SOF15 but DHT, JPG and DAC): FF Cn, length, precision, height,
        // width.
        for (qsizetype i = 2; i + 9 < bytes.size();) {
            if (uchar(bytes[i]) != 0xff) {
                ++i;
                continue;
            }
            const uchar marker = uchar(bytes[i + 1]);
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                marker != 0xcc) {
                putBig16(bytes, i + 5, quint16(qMin<quint32>(height, 65535)));
                putBig16(bytes, i + 7, quint16(qMin<quint32>(width, 65535)));
                return bytes;
            }
            i += 2 + qFromBigEndian<quint16>(bytes.constData() + i + 2);
        }
    } else if (format == "png") {
        // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC over type and data.
        putBig32(bytes, 16, width);
        putBig32(bytes, 20, height);
        putBig32(bytes, 29, pngCrc(bytes.mid(12, 17)));
    } else if (format == "gif") {
        // The logical screen, then the first image descriptor (after a colour table, if any).
        qToLittleEndian(quint16(qMin<quint32>(width, 65535)), bytes.data() + 6);
        qToLittleEndian(quint16(qMin<quint32>(height, 65535)), bytes.data() + 8);
        const qsizetype descriptor = bytes.indexOf(',', 13);
        if (descriptor > 0 && descriptor + 9 < bytes.size()) {
            qToLittleEndian(quint16(qMin<quint32>(width, 65535)), bytes.data() + descriptor + 5);
            qToLittleEndian(quint16(qMin<quint32>(height, 65535)), bytes.data() + descriptor + 7);
        }
    } else if (format == "tiff") {
        // The tags ImageWidth (256) and ImageLength (257) of the first directory.
        const bool little = bytes.startsWith("II");
        auto get16 = [&](qsizetype at) {
            return little ? qFromLittleEndian<quint16>(bytes.constData() + at)
                          : qFromBigEndian<quint16>(bytes.constData() + at);
        };
        auto get32 = [&](qsizetype at) {
            return little ? qFromLittleEndian<quint32>(bytes.constData() + at)
                          : qFromBigEndian<quint32>(bytes.constData() + at);
        };
        const qsizetype directory = get32(4);
        const int count = get16(directory);
        for (int n = 0; n < count; ++n) {
            const qsizetype entry = directory + 2 + 12 * n;
            const quint16 tag = get16(entry);
            if (tag != 256 && tag != 257)
                continue;
            const quint32 value = tag == 256 ? width : height;
            if (get16(entry + 2) == 3) { // SHORT
                const quint16 v = quint16(qMin<quint32>(value, 65535));
                little ? qToLittleEndian(v, bytes.data() + entry + 8)
                       : qToBigEndian(v, bytes.data() + entry + 8);
            } else {
                little ? qToLittleEndian(value, bytes.data() + entry + 8)
                       : qToBigEndian(value, bytes.data() + entry + 8);
            }
        }
    } else if (format == "webp") {
        // A lossy picture: the VP8 key frame's start code 9D 01 2A, then 14-bit width and height.
        const qsizetype start = bytes.indexOf(QByteArray("\x9d\x01\x2a", 3));
        if (start > 0) {
            qToLittleEndian(quint16(qMin<quint32>(width, 16383)), bytes.data() + start + 3);
            qToLittleEndian(quint16(qMin<quint32>(height, 16383)), bytes.data() + start + 5);
        }
        // An extended file also names the canvas (24 bits each, minus one).
        const qsizetype vp8x = bytes.indexOf("VP8X");
        if (vp8x > 0) {
            const quint32 w = qMin<quint32>(width, 16383) - 1;
            const quint32 h = qMin<quint32>(height, 16383) - 1;
            for (int k = 0; k < 3; ++k) {
                bytes[vp8x + 12 + k] = char((w >> (8 * k)) & 0xff);
                bytes[vp8x + 15 + k] = char((h >> (8 * k)) & 0xff);
            }
        }
    }
    return bytes;
}

inline QString extensionOf(const QByteArray& format)
{
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}

// For each format: the good picture and four damaged ones, named "<kind>.<extension>":
// good, truncated (the first half), empty, wrong-magic (the first eight bytes zeroed) and huge
// (claiming 60000 x 60000 pixels; 16383 x 16383 for WebP, its largest).
inline QList<DamagedPicture> picturesOfEveryFormat(const QString& testDataDir)
{
    QList<DamagedPicture> pictures;
    for (const QByteArray format : {"jpeg", "png", "gif", "tiff", "webp"}) {
        const QString extension = extensionOf(format);
        const QByteArray good = goodPicture(format, testDataDir);
        QByteArray wrongMagic = good;
        wrongMagic.replace(0, 8, QByteArray(8, '\0'));
        pictures.append({QStringLiteral("good-%1.%1").arg(extension), good});
        pictures.append(
            {QStringLiteral("truncated-%1.%1").arg(extension), good.left(good.size() / 2)});
        pictures.append({QStringLiteral("empty-%1.%1").arg(extension), QByteArray()});
        pictures.append({QStringLiteral("wrong-magic-%1.%1").arg(extension), wrongMagic});
        pictures.append({QStringLiteral("huge-%1.%1").arg(extension),
                         claimingSize(format, good, 60000, 60000)});
    }
    return pictures;
}

// Writes the pictures into folder; gives their paths in the same order.
inline QStringList writePictures(const QString& folder, const QList<DamagedPicture>& pictures)
{
    QStringList paths;
    for (const DamagedPicture& picture : pictures) {
        const QString path = QDir(folder).filePath(picture.name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(picture.data) != picture.data.size())
            qFatal("cannot write %s", qPrintable(path));
        paths.append(path);
    }
    return paths;
}

} // namespace testsupport
