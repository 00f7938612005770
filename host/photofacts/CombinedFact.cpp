/*
 * Builds the two combined facts. Candidate parts are collected in a fixed order, trimmed, and
 * dropped when they end up empty, and the rest are joined with ", ". A part may itself contain a
 * comma, such as the date with its time, so commas do not mark one part each.
 */
#include "host/photofacts/CombinedFact.h"

#include "host/photofacts/CatalogueFacts.h"

#include <QStringList>

namespace mv {

namespace {

// Make and model; many cameras repeat the make in the model ("Canon" / "Canon EOS 5D").
QString camera(const PhotoMetadata& metadata)
{
    const QString make = metadata.value(QStringLiteral("Exif.Image.Make"));
    const QString model = metadata.value(QStringLiteral("Exif.Image.Model"));
    // Make "Northlight" and model "NL-24" give "Northlight NL-24". A model "northlight NL-24"
    // comes back as it is, since the make is matched without regard to case.
    if (make.isEmpty() || model.startsWith(make, Qt::CaseInsensitive))
        return model;
    return model.isEmpty() ? make : make + QLatin1Char(' ') + model;
}

QString iso(const PhotoMetadata& metadata)
{
    const QString iso = metadata.value(QStringLiteral("Exif.Photo.ISOSpeedRatings"));
    // "100" gives "ISO 100"; no number gives nothing rather than a bare "ISO ".
    return iso.isEmpty() ? QString() : QStringLiteral("ISO ") + iso;
}

QStringList knownParts(const QStringList& parts)
{
    QStringList known;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            known.append(part.trimmed());
    }
    return known;
}

} // namespace

QString locationFact(const PhotoMetadata& metadata)
{
    // Each part takes IPTC else XMP on its own, so the city may come from IPTC and the country
    // from XMP.
    return knownParts(
               {
                   metadata.firstValue({"Iptc.Application2.City", "Xmp.photoshop.City"}),
                   metadata.firstValue({"Iptc.Application2.ProvinceState", "Xmp.photoshop.State"}),
                   metadata.firstValue({"Iptc.Application2.CountryName", "Xmp.photoshop.Country"}),
               })
        .join(QStringLiteral(", "));
}

QString complexBasicFact(const QFileInfo& file, const PhotoMetadata& metadata)
{
    const QStringList parts{
        file.fileName(),
        dateTaken(metadata),
        camera(metadata),
        metadata.value(QStringLiteral("Exif.Photo.ExposureTime")),
        metadata.value(QStringLiteral("Exif.Photo.FNumber")),
        iso(metadata),
        metadata.value(QStringLiteral("Exif.Photo.FocalLength")),
    };
    return knownParts(parts).join(QStringLiteral(", "));
}

} // namespace mv
