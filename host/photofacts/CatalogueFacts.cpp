/*
 * Answers the catalogue facts from the photo's own metadata. Each case takes the first non-empty
 * field from a fixed list of keys through PhotoMetadata::firstValue. The date case goes through
 * dateTaken, which turns what it finds into readable text with readableDateTime.
 */
#include "host/photofacts/CatalogueFacts.h"

#include "host/photofacts/MetadataText.h"
#include "host/photofacts/PhotoFactCodes.h"

namespace mv {

QString dateTaken(const PhotoMetadata& metadata)
{
    const QString exif =
        metadata.firstValue({"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"});
    // EXIF wins even when IPTC also has a date; IPTC is read only when neither EXIF date is
    // present.
    if (!exif.isEmpty())
        return readableDateTime(exif);
    const QString date = metadata.value(QStringLiteral("Iptc.Application2.DateCreated"));
    // A time without a date is not used.
    if (date.isEmpty())
        return {};
    // IPTC time carries its zone ("07:42:10+00:00"): the clock time is what the photo shows.
    const QString time = metadata.value(QStringLiteral("Iptc.Application2.TimeCreated")).left(8);
    // E.g. date "2023-07-14" and time "07:42:10+00:00" give "2023-07-14 07:42:10", which
    // readableDateTime reads in its ISO form.
    return readableDateTime(time.isEmpty() ? date : date + QLatin1Char(' ') + time);
}

QString catalogueFact(quint16 code, const PhotoMetadata& metadata)
{
    switch (code) {
    case factcode::kDatabaseDescription:
        return metadata.firstValue(
            {"Iptc.Application2.Caption", "Xmp.dc.description", "Exif.Image.ImageDescription"});
    case factcode::kDatabaseDate:
        return dateTaken(metadata);
    case factcode::kDatabaseRating:
        return metadata.firstValue({"Xmp.xmp.Rating", "Exif.Image.Rating"});
    case factcode::kDatabaseAuthor:
        return metadata.firstValue(
            {"Iptc.Application2.Byline", "Exif.Image.Artist", "Xmp.dc.creator"});
    case factcode::kDatabaseCategories:
        return metadata.firstValue({"Iptc.Application2.Keywords", "Xmp.dc.subject"});
    default:
        return {}; // DatabaseImportedTime and unknown codes
    }
}

} // namespace mv
