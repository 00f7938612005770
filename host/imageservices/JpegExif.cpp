/*
 * Reads the orientation and the embedded thumbnail from a JPEG's EXIF data. It first finds the
 * first APP1 Exif segment before the image data and checks the TIFF header. It then walks IFD0 for
 * the orientation and IFD1 for the thumbnail's offset and length. TiffReader reads in the body's
 * byte order and returns nothing for any offset outside the body, so walkIfd and integerValue stop
 * or skip instead of reading past it. Any failed step leaves orientation 1 and no thumbnail.
 */
#include "host/imageservices/JpegExif.h"

#include <optional>

namespace mv {
namespace {

constexpr quint16 kTagOrientation = 0x0112;
constexpr quint16 kTagThumbnailOffset = 0x0201;
constexpr quint16 kTagThumbnailLength = 0x0202;
constexpr quint16 kTypeShort = 3;
constexpr quint16 kTypeLong = 4;

// A TIFF structure (the body of the EXIF block) with bounds-checked reads in its byte order.
class TiffReader
{
  public:
    explicit TiffReader(QByteArrayView tiff) : m_data(tiff) {}

    bool readHeader()
    {
        // Eight bytes hold the byte-order mark, the 42 and IFD0's 4-byte offset, which the caller
        // reads at 4.
        if (m_data.size() < 8)
            return false;
        if (m_data.first(2) == "II")
            m_littleEndian = true;
        else if (m_data.first(2) == "MM")
            m_littleEndian = false;
        else
            return false;
        // This must run after m_littleEndian is set, because u16 reads in that order; the TIFF
        // magic number is 42 in either order.
        return u16(2) == 42;
    }

    std::optional<quint32> u32(qsizetype offset) const
    {
        // The check is written as offset > size - 4 so the sum cannot overflow; when the body has
        // fewer than 4 bytes the right side is negative and every offset fails.
        if (offset < 0 || offset > m_data.size() - 4)
            return std::nullopt;
        return read(offset, 4);
    }
    std::optional<quint16> u16(qsizetype offset) const
    {
        if (offset < 0 || offset > m_data.size() - 2)
            return std::nullopt;
        return quint16(read(offset, 2));
    }
    qsizetype size() const { return m_data.size(); }
    QByteArrayView slice(qsizetype offset, qsizetype length) const
    {
        if (offset < 0 || length <= 0 || offset > m_data.size() || length > m_data.size() - offset)
            return {};
        return m_data.sliced(offset, length);
    }

  private:
    quint32 read(qsizetype offset, int width) const
    {
        quint32 value = 0;
        for (int i = 0; i < width; ++i) {
            // Little-endian data is taken from its last byte first. For bytes 01 02 at width 2,
            // index runs 1 then 0 and gives 0x0201; big-endian gives 0x0102.
            const int index = m_littleEndian ? width - 1 - i : i;
            value = (value << 8) | quint8(m_data[offset + index]);
        }
        return value;
    }

    QByteArrayView m_data;
    bool m_littleEndian = true;
};

struct IfdEntry
{
    quint16 tag = 0;
    quint16 type = 0;
    qsizetype valueOffset = 0; // where the value sits when it fits in the entry
};

// Calls visit for each entry of the IFD at offset; returns the offset of the next IFD (0 when
// none or unreadable).
template <typename Visit> quint32 walkIfd(const TiffReader& tiff, quint32 offset, Visit visit)
{
    const auto count = tiff.u16(offset);
    if (!count)
        return 0;
    // Each entry is 12 bytes: tag (2), type (2), count (4), then the 4-byte value field, hence
    // valueOffset at entry + 8.
    const qsizetype entries = qsizetype(offset) + 2;
    for (quint16 i = 0; i < *count; ++i) {
        const qsizetype entry = entries + qsizetype(i) * 12;
        const auto tag = tiff.u16(entry);
        const auto type = tiff.u16(entry + 2);
        // An entry cut off by the end of the body ends the walk, and the next-IFD link is dropped
        // with it.
        if (!tag || !type)
            return 0;
        visit(IfdEntry{*tag, *type, entry + 8});
    }
    return tiff.u32(entries + qsizetype(*count) * 12).value_or(0);
}

std::optional<quint32> integerValue(const TiffReader& tiff, const IfdEntry& entry)
{
    // Only SHORT and LONG are accepted, and both are read from the entry's own value field.
    if (entry.type == kTypeShort)
        return tiff.u16(entry.valueOffset);
    if (entry.type == kTypeLong)
        return tiff.u32(entry.valueOffset);
    return std::nullopt;
}

// The TIFF body of the first APP1 "Exif" segment, empty when there is none.
QByteArrayView findExifSegment(QByteArrayView jpeg)
{
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8)
        return {};
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size()) {
        if (quint8(jpeg[pos]) != 0xFF)
            return {};
        const quint8 marker = quint8(jpeg[pos + 1]);
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // image data or end: no EXIF after this
            return {};
        const qsizetype length = (quint8(jpeg[pos + 2]) << 8) | quint8(jpeg[pos + 3]);
        // The length counts its own two bytes but not the marker, so the next segment starts 2 +
        // length further on.
        if (length < 2 || pos + 2 + length > jpeg.size())
            return {};
        const QByteArrayView body = jpeg.sliced(pos + 4, length - 2);
        // Requiring more than 6 bytes keeps the returned TIFF body from being empty.
        if (marker == 0xE1 && body.size() > 6 && body.first(6) == QByteArrayView("Exif\0\0", 6))
            return body.sliced(6);
        pos += 2 + length;
    }
    return {};
}

} // namespace

JpegExif readJpegExif(QByteArrayView jpeg)
{
    return readExifBody(findExifSegment(jpeg));
}

JpegExif readExifBody(QByteArrayView body)
{
    JpegExif result;
    TiffReader tiff(body);
    if (!tiff.readHeader())
        return result;

    const quint32 ifd0 = tiff.u32(4).value_or(0);
    const quint32 ifd1 = walkIfd(tiff, ifd0, [&](const IfdEntry& entry) {
        if (entry.tag != kTagOrientation)
            return;
        const auto value = integerValue(tiff, entry);
        if (value && *value >= 1 && *value <= 8)
            result.orientation = int(*value);
    });
    // An IFD1 link back to IFD0 would read the same directory again as the thumbnail's, so it is
    // ignored.
    if (ifd1 == 0 || ifd1 == ifd0)
        return result;

    std::optional<quint32> thumbOffset;
    std::optional<quint32> thumbLength;
    walkIfd(tiff, ifd1, [&](const IfdEntry& entry) {
        if (entry.tag == kTagThumbnailOffset)
            thumbOffset = integerValue(tiff, entry);
        else if (entry.tag == kTagThumbnailLength)
            thumbLength = integerValue(tiff, entry);
    });
    if (thumbOffset && thumbLength) {
        // slice returns an empty view for a zero length or a range past the end, so bad values
        // give no thumbnail.
        const QByteArrayView thumb = tiff.slice(qsizetype(*thumbOffset), qsizetype(*thumbLength));
        // Only data starting with the JPEG SOI marker is kept as a thumbnail; anything else is
        // dropped.
        if (thumb.size() > 2 && quint8(thumb[0]) == 0xFF && quint8(thumb[1]) == 0xD8)
            result.thumbnail = thumb.toByteArray();
    }
    return result;
}

} // namespace mv
