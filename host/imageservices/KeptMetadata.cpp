/*
 * Reads EXIF, IPTC, XMP and the ICC profile from an image file into a shared Data that is never
 * changed, then builds the APPn segments for a JPEG copy from it. A JPEG is split into its
 * segments here and each block is decoded on its own; other formats go through exiv2's
 * ImageFactory. forCopy works on copies of the stored blocks: it drops thumbnails, storage tags
 * and, unless asked to keep it, GPS; it resets orientation and pixel sizes; and it skips any block
 * too large for one segment. prepareExiv2 runs before exiv2 is used, both in read and in forCopy.
 */
#include "host/imageservices/KeptMetadata.h"

#include <exiv2/exiv2.hpp>

#include <QMap>

#include <array>
#include <mutex>
#include <string_view>

namespace mv {
namespace {

// 65535 is the largest segment length, and it includes the two length bytes, which leaves 65533
// for the payload.
constexpr qsizetype kMaxSegmentPayload = 65533;
const QByteArray kExifIdentifier("Exif\0\0", 6);
// The XMP namespace identifier with its terminating NUL, 29 bytes in all.
const QByteArray kXmpIdentifier("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kPhotoshopIdentifier("Photoshop 3.0\0", 14);

// Tags of a TIFF's first directory that describe how that file stores its pixels; in a JPEG's
// EXIF they would be wrong.
constexpr std::array<const char*, 29> kStorageTags = {"Exif.Image.NewSubfileType",
                                                      "Exif.Image.SubfileType",
                                                      "Exif.Image.ImageWidth",
                                                      "Exif.Image.ImageLength",
                                                      "Exif.Image.BitsPerSample",
                                                      "Exif.Image.Compression",
                                                      "Exif.Image.PhotometricInterpretation",
                                                      "Exif.Image.FillOrder",
                                                      "Exif.Image.StripOffsets",
                                                      "Exif.Image.SamplesPerPixel",
                                                      "Exif.Image.RowsPerStrip",
                                                      "Exif.Image.StripByteCounts",
                                                      "Exif.Image.PlanarConfiguration",
                                                      "Exif.Image.Predictor",
                                                      "Exif.Image.ColorMap",
                                                      "Exif.Image.TileWidth",
                                                      "Exif.Image.TileLength",
                                                      "Exif.Image.TileOffsets",
                                                      "Exif.Image.TileByteCounts",
                                                      "Exif.Image.SubIFDs",
                                                      "Exif.Image.ExtraSamples",
                                                      "Exif.Image.SampleFormat",
                                                      "Exif.Image.JPEGInterchangeFormat",
                                                      "Exif.Image.JPEGInterchangeFormatLength",
                                                      "Exif.Image.YCbCrSubSampling",
                                                      "Exif.Image.XMLPacket",
                                                      "Exif.Image.IPTCNAA",
                                                      "Exif.Image.ImageResources",
                                                      "Exif.Image.InterColorProfile"};

// exiv2's XMP toolkit must be set up once, with a lock, before threads use it.
void prepareExiv2()
{
    // call_once runs the setup exactly once, even when several threads arrive together.
    static std::once_flag once;
    std::call_once(once, [] {
        static std::mutex xmpLock;
        // The callback locks or unlocks the mutex passed to it as data; xmpLock is a
        // function-local static, so it outlives every use.
        Exiv2::XmpParser::initialize(
            [](void* data, bool lock) {
                auto* mutex = static_cast<std::mutex*>(data);
                lock ? mutex->lock() : mutex->unlock();
            },
            &xmpLock);
        // Muting exiv2's log keeps damaged files from printing messages.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

bool isOtherImageGroup(const std::string& group)
{
    // rfind(prefix, 0) == 0 is a prefix test: it only looks for a match that starts at position 0.
    return group.rfind("SubImage", 0) == 0 || group.rfind("SubThumb", 0) == 0 ||
           group == "Thumbnail" || group == "Image2" || group == "Image3";
}

bool isMakerNoteGroup(const Exiv2::Exifdatum& datum)
{
    return Exiv2::ExifTags::isMakerGroup(datum.groupName()) ||
           datum.key() == "Exif.Photo.MakerNote" || datum.groupName() == "MakerNote";
}

// The photo's position: the EXIF GPS directory and the tag that points to it.
bool isGpsDatum(const Exiv2::Exifdatum& datum)
{
    // The pointer tag goes along with the directory, so the encoded copy does not point at a
    // directory that was removed.
    return datum.groupName() == "GPSInfo" || datum.key() == "Exif.Image.GPSTag";
}

// XMP's copy of the position (exif:GPSLatitude, exif:GPSLongitude, exif:GPSAltitude, ...).
bool isGpsDatum(const Exiv2::Xmpdatum& datum)
{
    return datum.key().rfind("Xmp.exif.GPS", 0) == 0;
}

template <typename Container, typename Predicate> void eraseIf(Container& data, Predicate predicate)
{
    // erase returns the iterator after the removed element, so the loop advances by itself only
    // when nothing was erased.
    for (auto it = data.begin(); it != data.end();) {
        if (predicate(*it))
            it = data.erase(it);
        else
            ++it;
    }
}

QByteArray encodeExif(const Exiv2::ExifData& exif, Exiv2::ByteOrder order)
{
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, exif);
    // An empty blob gives an empty result, so no segment holding only the identifier is made.
    if (blob.empty())
        return {};
    return kExifIdentifier +
           QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

} // namespace

// It is held through a shared_ptr to const, so copies of a KeptMetadata share one Data and none of
// them changes it.
struct KeptMetadata::Data
{
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    // The original EXIF's byte order, reused when the copy's EXIF is encoded.
    Exiv2::ByteOrder byteOrder = Exiv2::littleEndian;
    QByteArray iccProfile;
    // Stays 1 unless the original's EXIF Orientation holds 1 to 8.
    int orientation = 1;
};

KeptMetadata::KeptMetadata() = default;
KeptMetadata::~KeptMetadata() = default;
KeptMetadata::KeptMetadata(const KeptMetadata&) = default;
KeptMetadata& KeptMetadata::operator=(const KeptMetadata&) = default;

namespace {

// Calls visit(marker, payload) for each segment of a JPEG before its image data.
template <typename Visit> void forEachJpegSegment(QByteArrayView jpeg, Visit visit)
{
    // Starts after the 2-byte SOI, which read() checked before taking the JPEG path.
    qsizetype pos = 2;
    // Any byte other than a 0xFF marker prefix ends the scan quietly.
    while (pos + 4 <= jpeg.size() && quint8(jpeg[pos]) == 0xFF) {
        const quint8 marker = quint8(jpeg[pos + 1]);
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return;
        const qsizetype length = (quint8(jpeg[pos + 2]) << 8) | quint8(jpeg[pos + 3]);
        if (length < 2 || pos + 2 + length > jpeg.size())
            return;
        visit(marker, jpeg.sliced(pos + 4, length - 2));
        pos += 2 + length;
    }
}

const Exiv2::byte* bytes(QByteArrayView data)
{
    return reinterpret_cast<const Exiv2::byte*>(data.data());
}

// Each block on its own, so that a damaged one costs only itself (exiv2's own reader gives up
// on the whole file when the EXIF block is damaged).
void readJpegBlocks(QByteArrayView jpeg, KeptMetadata::Data& data);

} // namespace

KeptMetadata KeptMetadata::read(QByteArrayView file)
{
    prepareExiv2();
    KeptMetadata kept;
    auto data = std::make_shared<Data>();
    // Anything that starts with SOI takes this path, so exiv2's own JPEG reader is not used for
    // it.
    if (file.size() > 2 && quint8(file[0]) == 0xFF && quint8(file[1]) == 0xD8) {
        readJpegBlocks(file, *data);
    } else {
        try {
            Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(bytes(file), long(file.size()));
            if (!image.get())
                return kept;
            image->readMetadata();
            data->exif = image->exifData();
            data->iptc = image->iptcData();
            data->xmp = image->xmpData();
            // Any other order exiv2 reports keeps the little-endian default.
            if (image->byteOrder() == Exiv2::bigEndian)
                data->byteOrder = Exiv2::bigEndian;
            if (image->iccProfileDefined()) {
                const Exiv2::DataBuf* icc = image->iccProfile();
                data->iccProfile =
                    QByteArray(reinterpret_cast<const char*>(icc->pData_), qsizetype(icc->size_));
            }
        } catch (const std::exception&) {
            // Unreadable metadata is not kept; the pictures still are.
        }
    }
    // This runs on both paths. If EXIF decoding failed, the EXIF is empty and the orientation
    // stays 1.
    const auto orientation = data->exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    // Checking count() > 0 keeps toLong from reading an empty value.
    if (orientation != data->exif.end() && orientation->count() > 0) {
        const long value = orientation->toLong();
        if (value >= 1 && value <= 8)
            data->orientation = int(value);
    }
    // m_data is set only here, so the early return above leaves it null: isEmpty() is then true
    // and orientation() returns 1.
    kept.m_data = std::move(data);
    return kept;
}

namespace {

void readJpegBlocks(QByteArrayView jpeg, KeptMetadata::Data& data)
{
    // After this identifier an APP2 ICC chunk holds a 1-byte sequence number and a 1-byte total,
    // so the profile data starts at byte 14.
    const QByteArray iccIdentifier("ICC_PROFILE\0", 12);
    bool exifSeen = false;
    bool xmpSeen = false;
    QByteArray photoshop;
    QMap<int, QByteArray> iccChunks;
    forEachJpegSegment(jpeg, [&](quint8 marker, QByteArrayView payload) {
        // Only the first EXIF segment and the first XMP segment are decoded, and later ones are
        // ignored; every Photoshop segment, however, is appended.
        if (marker == 0xE1 && !exifSeen && payload.startsWith(kExifIdentifier)) {
            exifSeen = true;
            const QByteArrayView tiff = payload.sliced(kExifIdentifier.size());
            try {
                // decode fills data.exif and returns the byte order it found in the TIFF header.
                data.byteOrder =
                    Exiv2::ExifParser::decode(data.exif, bytes(tiff), uint32_t(tiff.size())) ==
                            Exiv2::bigEndian
                        ? Exiv2::bigEndian
                        : Exiv2::littleEndian;
            } catch (const std::exception&) {
                data.exif.clear();
            }
        } else if (marker == 0xE1 && !xmpSeen && payload.startsWith(kXmpIdentifier)) {
            xmpSeen = true;
            const QByteArrayView packet = payload.sliced(kXmpIdentifier.size());
            try {
                // A non-zero return means the parse failed, and whatever was decoded is dropped.
                if (Exiv2::XmpParser::decode(
                        data.xmp, std::string(packet.data(), size_t(packet.size()))) != 0)
                    data.xmp.clear();
            } catch (const std::exception&) {
                data.xmp.clear();
            }
        } else if (marker == 0xED && payload.startsWith(kPhotoshopIdentifier)) {
            // Photoshop resources can span several APP13 segments, so their bodies are joined
            // before IPTC is searched for.
            photoshop += payload.sliced(kPhotoshopIdentifier.size()).toByteArray();
        } else if (marker == 0xE2 && payload.size() > 14 && payload.startsWith(iccIdentifier)) {
            // Chunks are keyed by sequence number, so they are joined in number order whatever
            // order they came in; a repeated number keeps the last chunk.
            iccChunks.insert(quint8(payload[12]), payload.sliced(14).toByteArray());
        }
    });
    if (!photoshop.isEmpty()) {
        try {
            Exiv2::Blob iptc;
            const Exiv2::byte* current = bytes(photoshop);
            const Exiv2::byte* end = current + photoshop.size();
            const Exiv2::byte* record = nullptr;
            uint32_t headerSize = 0;
            uint32_t iptcSize = 0;
            // Each pass finds the next IPTC resource and appends its data, so several records make
            // one IPTC block.
            while (current < end &&
                   Exiv2::Photoshop::locateIptcIrb(current, long(end - current), &record,
                                                   &headerSize, &iptcSize) == 0) {
                iptc.insert(iptc.end(), record + headerSize, record + headerSize + iptcSize);
                // Resource data is padded to an even length: an iptcSize of 5 moves current on by
                // 6.
                current = record + headerSize + iptcSize + (iptcSize & 1);
            }
            if (!iptc.empty() &&
                Exiv2::IptcParser::decode(data.iptc, iptc.data(), uint32_t(iptc.size())) != 0)
                data.iptc.clear();
        } catch (const std::exception&) {
            data.iptc.clear();
        }
    }
    // QMap iterates in key order, so chunk 1 is appended before chunk 2.
    for (const QByteArray& chunk : std::as_const(iccChunks))
        data.iccProfile += chunk;
}

} // namespace

bool KeptMetadata::isEmpty() const
{
    // A null m_data, left when exiv2 could not open the file, counts as empty.
    return !m_data || (m_data->exif.empty() && m_data->iptc.empty() && m_data->xmp.empty() &&
                       m_data->iccProfile.isEmpty());
}

int KeptMetadata::orientation() const
{
    return m_data ? m_data->orientation : 1;
}

JpegMetadata KeptMetadata::forCopy(QSize size, bool keepLocation) const
{
    JpegMetadata result;
    if (!m_data)
        return result;
    // This is needed here as well because exiv2's XMP encoder is used below; call_once makes the
    // repeat cheap.
    prepareExiv2();
    try {
        if (!m_data->exif.empty()) {
            Exiv2::ExifData exif = m_data->exif;
            // Removes the IFD1 thumbnail and its entries before the tag filter runs.
            Exiv2::ExifThumb(exif).erase();
            eraseIf(exif, [keepLocation](const Exiv2::Exifdatum& datum) {
                if (isOtherImageGroup(datum.groupName()))
                    return true;
                if (!keepLocation && isGpsDatum(datum))
                    return true;
                const std::string key = datum.key();
                // Each datum's key is compared with all 29 storage tags.
                for (const char* tag : kStorageTags) {
                    if (key == tag)
                        return true;
                }
                return false;
            });
            // Orientation is rewritten only when the original had one; a copy without it reads as
            // upright anyway.
            if (exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != exif.end())
                exif["Exif.Image.Orientation"] = uint16_t(1);
            // Pixel sizes are always written, even when the original had none; for a 1600x1200
            // copy they become 1600 and 1200.
            exif["Exif.Photo.PixelXDimension"] = uint32_t(size.width());
            exif["Exif.Photo.PixelYDimension"] = uint32_t(size.height());
            QByteArray payload = encodeExif(exif, m_data->byteOrder);
            // Maker notes are dropped and the EXIF encoded again only when the first try is too
            // large. If it is still over 65533 bytes, no EXIF segment is written.
            if (payload.size() > kMaxSegmentPayload) {
                eraseIf(exif, isMakerNoteGroup);
                payload = encodeExif(exif, m_data->byteOrder);
            }
            if (!payload.isEmpty() && payload.size() <= kMaxSegmentPayload)
                result.segments.append({0xE1, payload});
        }
    } catch (const std::exception&) {
    }
    // Each block has its own try, so an exception costs only that block and the others still reach
    // the result.
    try {
        if (!m_data->xmp.empty()) {
            Exiv2::XmpData xmp = m_data->xmp;
            eraseIf(xmp, [keepLocation](const Exiv2::Xmpdatum& datum) {
                const std::string key = datum.key();
                return key == "Xmp.tiff.ImageWidth" || key == "Xmp.tiff.ImageLength" ||
                       key.rfind("Xmp.xmp.Thumbnails", 0) == 0 ||
                       (!keepLocation && isGpsDatum(datum));
            });
            // As with EXIF, only XMP orientation and size properties that already exist are
            // rewritten; missing ones are not added.
            if (xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) != xmp.end())
                xmp["Xmp.tiff.Orientation"] = "1";
            if (xmp.findKey(Exiv2::XmpKey("Xmp.exif.PixelXDimension")) != xmp.end())
                xmp["Xmp.exif.PixelXDimension"] = std::to_string(size.width());
            if (xmp.findKey(Exiv2::XmpKey("Xmp.exif.PixelYDimension")) != xmp.end())
                xmp["Xmp.exif.PixelYDimension"] = std::to_string(size.height());
            std::string packet;
            // Padding 0: a message has no use for room to edit the packet in place.
            if (Exiv2::XmpParser::encode(packet, xmp, Exiv2::XmpParser::useCompactFormat, 0) == 0) {
                const QByteArray payload =
                    kXmpIdentifier + QByteArray(packet.data(), qsizetype(packet.size()));
                if (payload.size() <= kMaxSegmentPayload)
                    result.segments.append({0xE1, payload});
            }
        }
    } catch (const std::exception&) {
    }
    try {
        if (!m_data->iptc.empty()) {
            // Passing no existing resources makes setIptcIrb build a fresh IRB that holds only the
            // IPTC record.
            const Exiv2::DataBuf irb = Exiv2::Photoshop::setIptcIrb(nullptr, 0, m_data->iptc);
            const QByteArray payload =
                kPhotoshopIdentifier +
                QByteArray(reinterpret_cast<const char*>(irb.pData_), qsizetype(irb.size_));
            // The irb.size_ > 0 test keeps out a segment that would hold only the identifier.
            if (irb.size_ > 0 && payload.size() <= kMaxSegmentPayload)
                result.segments.append({0xED, payload});
        }
    } catch (const std::exception&) {
    }
    // The copy's pixels are RGB whatever the original's were (CMYK and grey are converted), so
    // only an RGB profile describes them.
    if (m_data->iccProfile.size() > 20 && m_data->iccProfile.mid(16, 4) == "RGB ")
        result.iccProfile = m_data->iccProfile;
    // Bytes 16 to 19 of an ICC header name its data colour space, which is what the "RGB " test
    // above reads; the size > 20 test ensures those bytes exist.
    return result;
}

} // namespace mv
