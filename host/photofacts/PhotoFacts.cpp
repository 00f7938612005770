#include "host/photofacts/PhotoFacts.h"

#include "host/photofacts/CatalogueFacts.h"
#include "host/photofacts/CombinedFact.h"
#include "host/photofacts/FileFacts.h"
#include "host/photofacts/MetadataKeys.h"
#include "host/photofacts/PhotoFactCodes.h"
#include "host/photofacts/PhotoMetadata.h"

#include <QFileInfo>

namespace mv {

namespace {

QString Fact(quint16 code, const QFileInfo& file, const PhotoMetadata& metadata)
{
    if (code >= factcode::CatalogueFirst && code <= factcode::CatalogueLast)
        return CatalogueFact(code, metadata);
    if (code >= factcode::FileFirst && code <= factcode::FileLast)
        return FileFact(code, file, metadata);
    if (code == factcode::ComplexBasic)
        return ComplexBasicFact(file, metadata);
    const QString key = MetadataKeyOfCode(code);
    return key.isEmpty() ? QString() : metadata.value(key);
}

} // namespace

QStringList ReadPhotoFacts(const QString& path, const QList<quint16>& codes)
{
    if (codes.isEmpty())
        return {}; // a design without tags: no need to open the photo
    const QFileInfo file(path);
    const PhotoMetadata metadata = ReadPhotoMetadata(path);
    QStringList lines;
    lines.reserve(codes.size());
    for (const quint16 code : codes)
        lines.append(Fact(code, file, metadata));
    return lines;
}

} // namespace mv
