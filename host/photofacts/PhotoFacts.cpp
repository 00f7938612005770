/*
 * Reads the photo's metadata once, then answers each requested code in turn. Each code is passed
 * by its range to the catalogue, file, combined or keyed EXIF/IPTC readers.
 */
#include "host/photofacts/PhotoFacts.h"

#include "host/photofacts/CatalogueFacts.h"
#include "host/photofacts/CombinedFact.h"
#include "host/photofacts/FileFacts.h"
#include "host/photofacts/MetadataKeys.h"
#include "host/photofacts/MetadataText.h"
#include "host/photofacts/PhotoFactCodes.h"
#include "host/photofacts/PhotoMetadata.h"

#include <QFileInfo>

namespace mv {

namespace {

QString fact(quint16 code, const QFileInfo& file, const PhotoMetadata& metadata)
{
    if (code >= factcode::kCatalogueFirst && code <= factcode::kCatalogueLast)
        return catalogueFact(code, metadata);
    if (code >= factcode::kFileFirst && code <= factcode::kFileLast)
        return fileFact(code, file, metadata);
    if (code == factcode::kComplexBasic)
        return complexBasicFact(file, metadata);
    if (code == factcode::kLocation)
        return locationFact(metadata);
    // Every code not caught above, including 5003 and up, ends here and gives empty text when it
    // names no key.
    const QString key = metadataKeyOfCode(code);
    if (key.isEmpty())
        return {};
    // Dates read as a person writes them, never in the EXIF form "2024:07:14 11:21:00".
    if (key.contains(QLatin1String("DateTime")) ||
        (key.startsWith(QLatin1String("Iptc.")) && key.contains(QLatin1String("Date"))))
        return readableDateTime(metadata.value(key));
    return metadata.value(key);
}

} // namespace

QStringList readPhotoFacts(const QString& path, const QList<quint16>& codes)
{
    if (codes.isEmpty())
        return {}; // a design without tags: no need to open the photo
    const QFileInfo file(path);
    const PhotoMetadata metadata = readPhotoMetadata(path);
    QStringList lines;
    lines.reserve(codes.size());
    // Repeated codes are answered each time, so the list has one line per code.
    for (const quint16 code : codes)
        lines.append(fact(code, file, metadata));
    return lines;
}

} // namespace mv
