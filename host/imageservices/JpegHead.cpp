#include "host/imageservices/JpegHead.h"

#include "host/imageservices/PictureFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace mv {
namespace {

bool isFrameHeader(quint8 marker)
{
    // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC) which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

quint16 bigEndian16(QByteArrayView data, qsizetype at)
{
    return quint16((quint8(data[at]) << 8) | quint8(data[at + 1]));
}

} // namespace

JpegHead parseJpegHead(QByteArrayView data)
{
    JpegHead head;
    if (data.size() < 2) {
        head.needed = 2;
        return head;
    }
    if (quint8(data[0]) != 0xFF || quint8(data[1]) != 0xD8)
        return head;
    bool exifSeen = false;
    qsizetype pos = 2;
    while (true) {
        if (pos + 4 > data.size()) {
            head.needed = pos + 4;
            return head;
        }
        if (quint8(data[pos]) != 0xFF)
            return head;
        const quint8 marker = quint8(data[pos + 1]);
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // image data or end before any frame header
            return head;
        const qsizetype length = bigEndian16(data, pos + 2);
        if (length < 2)
            return head;
        const qsizetype end = pos + 2 + length;
        if (end > data.size()) {
            head.needed = end;
            return head;
        }
        const QByteArrayView body = data.sliced(pos + 4, length - 2);
        if (marker == 0xE1 && !exifSeen && body.size() > 6 &&
            body.first(6) == QByteArrayView("Exif\0\0", 6)) {
            exifSeen = true;
            head.exif = readExifBody(body.sliced(6));
        } else if (isFrameHeader(marker)) {
            // Precision, height, width: the height may be 0 (defined later by DNL); such
            // rarities count as unreadable here.
            if (body.size() < 5)
                return head;
            head.size = QSize(bigEndian16(body, 3), bigEndian16(body, 1));
            head.complete = true;
            return head;
        }
        pos = end;
    }
}

Result<JpegHead> readJpegHead(const QString& path, qsizetype maxBytes)
{
    QFile file;
    if (Status opened = openPictureFile(file, path); !opened)
        return opened.failure();
    // Most cameras' heads (EXIF with its thumbnail, tables, frame header) fit in 16 KB.
    QByteArray data;
    qsizetype wanted = std::min<qsizetype>(16 * 1024, maxBytes);
    while (true) {
        const QByteArray more = file.read(wanted - data.size());
        if (file.error() != QFileDevice::NoError)
            return Failure{QCoreApplication::translate("mv::JpegHead", "Cannot read %1: %2")
                               .arg(path, file.errorString()),
                           file.errorString()};
        data += more;
        JpegHead head = parseJpegHead(data);
        if (head.complete || head.needed == 0 || more.isEmpty() || data.size() >= maxBytes)
            return head;
        wanted = std::min(maxBytes, std::max(head.needed, data.size() * 2));
    }
}

} // namespace mv
