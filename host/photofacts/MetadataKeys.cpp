/*
 * Maps EXIF and IPTC tag codes to exiv2 keys by position: a code's offset from its group base,
 * less one, indexes that group's table. So each table's order is the code order, and inserting or
 * removing an entry shifts every later code in its group.
 */
#include "host/photofacts/MetadataKeys.h"

#include <array>

namespace mv {

namespace {

// In code order: the EXIF group from 3001, the IPTC group from 4001.
constexpr std::array<const char*, 44> kExifKeys = {
    "Exif.Image.ImageDescription",
    "Exif.Image.Make",
    "Exif.Image.Model",
    "Exif.Image.Orientation",
    "Exif.Image.Software",
    "Exif.Image.Artist",
    "Exif.Image.Copyright",
    "Exif.Photo.UserComment",
    "Exif.Image.DateTime",
    "Exif.Photo.ExifVersion",
    "Exif.Photo.DateTimeOriginal",
    "Exif.Photo.DateTimeDigitized",
    "Exif.Photo.PixelXDimension",
    "Exif.Photo.PixelYDimension",
    "Exif.Photo.ExposureTime",
    "Exif.Photo.FNumber",
    "Exif.Photo.ExposureProgram",
    "Exif.Photo.ISOSpeedRatings",
    "Exif.Photo.ShutterSpeedValue",
    "Exif.Photo.ApertureValue",
    "Exif.Photo.BrightnessValue",
    "Exif.Photo.ExposureBiasValue",
    "Exif.Photo.MaxApertureValue",
    "Exif.Photo.SubjectDistance",
    "Exif.Photo.MeteringMode",
    "Exif.Photo.LightSource",
    "Exif.Photo.FocalPlaneXResolution",
    "Exif.Photo.FocalPlaneYResolution",
    "Exif.Photo.FocalPlaneResolutionUnit",
    "Exif.Photo.Flash",
    "Exif.Photo.FocalLength",
    "Exif.Photo.SubSecTime",
    "Exif.Photo.SubSecTimeOriginal",
    "Exif.Photo.SubSecTimeDigitized",
    "Exif.Photo.FlashpixVersion",
    "Exif.Photo.ColorSpace",
    "Exif.Image.XResolution",
    "Exif.Image.YResolution",
    "Exif.Image.ResolutionUnit",
    "Exif.Photo.ExposureIndex",
    "Exif.Photo.SensingMethod",
    "Exif.Photo.FileSource",
    "Exif.Photo.SceneType",
    "Exif.Image.YCbCrPositioning",
};

// Entries 2 and 12 (codes 4002 and 4012) are the same key, so both codes answer the same field.
constexpr std::array<const char*, 32> kIptcKeys = {
    "Iptc.Application2.ObjectName",
    "Iptc.Application2.Byline",
    "Iptc.Application2.Caption",
    "Iptc.Application2.Writer",
    "Iptc.Application2.Keywords",
    "Iptc.Application2.Copyright",
    "Iptc.Application2.SpecialInstructions",
    "Iptc.Application2.Category",
    "Iptc.Application2.SuppCategory",
    "Iptc.Application2.DateCreated",
    "Iptc.Application2.TimeCreated",
    "Iptc.Application2.Byline",
    "Iptc.Application2.City",
    "Iptc.Application2.SubLocation",
    "Iptc.Application2.ProvinceState",
    "Iptc.Application2.CountryCode",
    "Iptc.Application2.CountryName",
    "Iptc.Application2.Credit",
    "Iptc.Application2.TransmissionReference",
    "Iptc.Application2.Source",
    "Iptc.Application2.EditStatus",
    "Iptc.Application2.Urgency",
    "Iptc.Application2.FixtureId",
    "Iptc.Application2.ReleaseDate",
    "Iptc.Application2.ReleaseTime",
    "Iptc.Application2.ReferenceService",
    "Iptc.Application2.ReferenceDate",
    "Iptc.Application2.ReferenceNumber",
    "Iptc.Application2.Program",
    "Iptc.Application2.ProgramVersion",
    "Iptc.Application2.ObjectCycle",
    "Iptc.Application2.ImageType",
};

// Only base+1 through base+N are in range. For the EXIF table, 3001 maps to index 0 and 3044 to
// index 43, while 3000 and 3045 give empty text.
template <std::size_t N>
QString keyInGroup(const std::array<const char*, N>& keys, quint16 base, quint16 code)
{
    if (code <= base || code > base + N)
        return {};
    // E.g. 4013 - 4000 - 1 = 12, the thirteenth entry, "Iptc.Application2.City".
    return QLatin1String(keys[code - base - 1]);
}

} // namespace

// The outer ranges pick the group by thousands, and keyInGroup then rejects codes past the table's
// end. So 3100 or 4500 give empty text, as do catalogue, file and combined codes.
QString metadataKeyOfCode(quint16 code)
{
    if (code > 3000 && code < 4000)
        return keyInGroup(kExifKeys, 3000, code);
    if (code > 4000 && code < 5000)
        return keyInGroup(kIptcKeys, 4000, code);
    return {};
}

} // namespace mv
