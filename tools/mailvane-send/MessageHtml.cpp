#include "tools/mailvane-send/MessageHtml.h"

#include "host/photofacts/PhotoFacts.h"
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/body/TemplateLines.h"
#include "mail/mime/ContentId.h"
#include "templates/BlankDesign.h"
#include "templates/TemplateError.h"
#include "templates/TemplatePackage.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

namespace mv {

namespace {

// Names for the design's pictures: the names the recipient sees, numbered where two are alike
// or where the design has a picture of that name (in any letter case). They only tie each
// picture of the design to its photo; the pipeline replaces them.
QStringList designReferences(const QList<PlacedPicture>& pictures, const QStringList& taken)
{
    QStringList references;
    QSet<QString> used;
    for (const QString& name : taken)
        used.insert(name.toLower());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString name =
            pictures[i].name.isEmpty() ? fileNamePart(pictures[i].file) : pictures[i].name;
        QString reference = name;
        for (int n = 2; used.contains(reference.toLower()); ++n)
            reference = QStringLiteral("%1-%2").arg(n).arg(name);
        used.insert(reference.toLower());
        references.append(reference);
    }
    return references;
}

// The design at designPath expanded around the photos (the first photoCount of pictures).
Result<QString> expandDesign(const QString& designPath, bool imageBlockMode,
                             const MessageHtmlInput& input, QList<PlacedPicture>& pictures,
                             qsizetype photoCount, const QStringList& designPictures)
{
    TemplateExpansionInput expansion;
    expansion.placedFiles = designReferences(pictures.mid(0, photoCount), designPictures);
    for (qsizetype i = 0; i < photoCount; ++i) {
        pictures[i].reference = expansion.placedFiles[i];
        expansion.placedItemIds.append(qint32(i)); // every photo is asked for its facts
    }
    expansion.fromName = input.fromName;
    expansion.fromAddress = input.fromAddress;
    // The design is asked for each photo's facts even when it shows none: reading the photo's
    // metadata then would only cost time.
    expansion.tagValues = [&input](qint32 id, const QList<quint16>& codes) {
        return codes.isEmpty() ? QStringList() : readPhotoFacts(input.photos.value(id), codes);
    };
    try {
        return expandTemplateHtml(designPath, imageBlockMode, expansion);
    } catch (const TemplateReadError& failure) {
        return Failure{QString::fromUtf8(failure.what()), {}};
    }
}

Result<QString> expandBlankDesign(const MessageHtmlInput& input, QList<PlacedPicture>& pictures)
{
    const Result<QString> design = writeBlankDesign(input.workingFolder);
    if (!design)
        return design.failure();
    return expandDesign(design.value(), true, input, pictures, pictures.size(), {});
}

// A package or letter, unpacked into the working folder beside the converted photos (never over
// them), as choosing it in the composer does.
Result<QString> expandPackage(const MessageHtmlInput& input, QList<PlacedPicture>& pictures)
{
    QStringList photoFiles;
    for (const PlacedPicture& picture : std::as_const(pictures))
        photoFiles.append(picture.file);
    ExtractedTemplate extracted;
    try {
        extracted = extractTemplate(input.design, input.workingFolder, photoFiles);
    } catch (const TemplateError& error) {
        return error.failure();
    }
    QStringList entries;
    for (const QString& entry : std::as_const(extracted.templateFiles))
        entries.append(packageEntryPath(entry));
    const qsizetype photoCount = pictures.size();
    for (const QString& entry : std::as_const(entries))
        pictures.append(PlacedPicture{entry, QString(), QString()});
    return expandDesign(extracted.designPath, extracted.imageBlockMode, input, pictures, photoCount,
                        entries);
}

Result<QString> readHtmlFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QCoreApplication::translate("mv::MessageHtml", "Cannot read %1: %2")
                           .arg(path, file.errorString()),
                       file.errorString()};
    return joinTemplateLines(decodeTemplateLines(file.readAll()));
}

} // namespace

Result<QString> messageHtml(const MessageHtmlInput& input, QList<PlacedPicture>& pictures)
{
    if (!input.htmlFile.isEmpty())
        return readHtmlFile(input.htmlFile);
    return input.design.isBlank() ? expandBlankDesign(input, pictures)
                                  : expandPackage(input, pictures);
}

} // namespace mv
