/*
 * Finds GPS position data in a photo's first bytes. A JPEG is walked marker by marker: each APP1
 * segment holding EXIF has its TIFF body read for a GPS directory, and one holding XMP is searched
 * for the GPS property names. A bare TIFF file is read directly. TiffReader's reads return -1
 * beyond the view, so cut-off data ends as "no location" instead of reading past the end.
 */
#include "photos/core/PhotoLocation.h"

#include <QFile>

namespace mv {

namespace {

// Enough for every segment before a JPEG's pixels (each is at most 64 KiB) in nearly all files.
constexpr qint64 kHeadBytes = 512 * 1024;
constexpr quint16 kGpsPointerTag = 0x8825;
constexpr quint16 kGpsLatitudeTag = 2;
constexpr quint16 kGpsLongitudeTag = 4;

class TiffReader
{
  public:
    explicit TiffReader(QByteArrayView tiff) : m_tiff(tiff)
    {
        // The first two bytes give the byte order; 8 bytes hold the header up to the first
        // directory's offset.
        if (tiff.size() >= 8 && tiff.startsWith("II"))
            m_littleEndian = true;
        else if (tiff.size() >= 8 && tiff.startsWith("MM"))
            m_littleEndian = false;
        else
            m_valid = false;
        // The number 42 at offset 2, read in the file's byte order, confirms a TIFF header.
        if (m_valid && read16(2) != 42)
            m_valid = false;
    }

    bool showsLocation() const
    {
        if (!m_valid)
            return false;
        // read32(4) is the first directory's offset from the TIFF start; the GPS pointer's value
        // is the GPS directory's offset.
        const qint64 gps = tagValue(read32(4), kGpsPointerTag);
        if (gps <= 0)
            return false;
        return tagValue(gps, kGpsLatitudeTag) >= 0 || tagValue(gps, kGpsLongitudeTag) >= 0;
    }

  private:
    qint64 read16(qint64 at) const
    {
        if (at < 0 || at + 2 > m_tiff.size())
            return -1;
        const quint8 a = quint8(m_tiff[at]);
        const quint8 b = quint8(m_tiff[at + 1]);
        // Little-endian bytes 2A 00 give 42; big-endian 00 2A give the same.
        return m_littleEndian ? (b << 8 | a) : (a << 8 | b);
    }
    qint64 read32(qint64 at) const
    {
        const qint64 first = read16(at);
        const qint64 second = read16(at + 2);
        if (first < 0 || second < 0)
            return -1;
        return m_littleEndian ? (second << 16 | first) : (first << 16 | second);
    }
    // The value field of tag in the directory at offset (its offset or inline number), or -1
    // when the directory has no such tag with a count above zero.
    qint64 tagValue(qint64 directory, quint16 tag) const
    {
        const qint64 count = read16(directory);
        // Each entry is 12 bytes: tag, type, a 4-byte count at +4 and a 4-byte value at +8; an
        // entry beyond the data ends the search.
        for (qint64 i = 0; count > 0 && i < count; ++i) {
            const qint64 entry = directory + 2 + 12 * i;
            const qint64 entryTag = read16(entry);
            if (entryTag < 0)
                return -1;
            if (entryTag == tag)
                return read32(entry + 4) > 0 ? read32(entry + 8) : -1;
        }
        return -1;
    }

    QByteArrayView m_tiff;
    bool m_littleEndian = true;
    bool m_valid = true;
};

bool xmpShowsLocation(QByteArrayView packet)
{
    return packet.contains("exif:GPSLatitude") || packet.contains("exif:GPSLongitude");
}

} // namespace

bool photoDataShowsLocation(QByteArrayView head)
{
    if (head.startsWith("II*\0") || head.startsWith("MM\0*"))
        return TiffReader(head).showsLocation();
    // A JPEG starts with the FF D8 start-of-image marker.
    if (head.size() < 4 || quint8(head[0]) != 0xFF || quint8(head[1]) != 0xD8)
        return false;
    const QByteArrayView exifIdentifier("Exif\0\0", 6);
    const QByteArrayView xmpIdentifier("http://ns.adobe.com/xap/1.0/\0", 29);
    qsizetype pos = 2;
    // Each segment is FF, a marker byte, then a big-endian length that counts its own two bytes
    // but not the marker.
    while (pos + 4 <= head.size() && quint8(head[pos]) == 0xFF) {
        const quint8 marker = quint8(head[pos + 1]);
        // Extra FF fill bytes before a marker are skipped one at a time.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        // Start of scan or end of image: the metadata segments come before these, so the walk
        // stops.
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qsizetype length = (quint8(head[pos + 2]) << 8) | quint8(head[pos + 3]);
        if (length < 2)
            break;
        // A segment cut off by the end of the head is read as far as it goes.
        const QByteArrayView payload =
            head.sliced(pos + 4, qMin(length - 2, head.size() - pos - 4));
        if (marker == 0xE1 && payload.startsWith(exifIdentifier) &&
            TiffReader(payload.sliced(exifIdentifier.size())).showsLocation())
            return true;
        if (marker == 0xE1 && payload.startsWith(xmpIdentifier) && xmpShowsLocation(payload))
            return true;
        // Skips the marker's 2 bytes plus the length: a segment at 2 with length 16 puts the next
        // at 20.
        pos += 2 + length;
    }
    return false;
}

bool photoShowsLocation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A shorter file is read whole; a failed read gives empty data, which matches neither TIFF nor
    // JPEG.
    return photoDataShowsLocation(file.read(kHeadBytes));
}

} // namespace mv
