#include "tools/mailvane-send/MessageHtml.h"

#include "host/photofacts/PhotoFacts.h"
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/body/TemplateLines.h"
#include "mail/mime/ContentId.h"
#include "templates/BlankDesign.h"

#include <QFile>
#include <QSet>

namespace mv {

namespace {

// Names for the design's pictures: the names the recipient sees, numbered where two are alike.
// They only tie each picture of the design to its photo; the pipeline replaces them.
QStringList designReferences(const QList<PlacedPicture>& pictures)
{
    QStringList references;
    QSet<QString> used;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString name =
            pictures[i].name.isEmpty() ? fileNamePart(pictures[i].file) : pictures[i].name;
        QString reference = name;
        for (int n = 2; used.contains(reference); ++n)
            reference = QStringLiteral("%1-%2").arg(n).arg(name);
        used.insert(reference);
        references.append(reference);
    }
    return references;
}

Result<QString> expandBlankDesign(const MessageHtmlInput& input, QList<PlacedPicture>& pictures)
{
    QString error;
    const QString design = writeBlankDesign(input.workingFolder, &error);
    if (design.isEmpty())
        return Failure{error, {}};
    TemplateExpansionInput expansion;
    expansion.placedFiles = designReferences(pictures);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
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
        return expandTemplateHtml(design, true, expansion);
    } catch (const TemplateReadError& failure) {
        return Failure{QString::fromUtf8(failure.what()), {}};
    }
}

Result<QString> readHtmlFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()),
                       file.errorString()};
    return joinTemplateLines(decodeTemplateLines(file.readAll()));
}

} // namespace

Result<QString> messageHtml(const MessageHtmlInput& input, QList<PlacedPicture>& pictures)
{
    return input.htmlFile.isEmpty() ? expandBlankDesign(input, pictures)
                                    : readHtmlFile(input.htmlFile);
}

} // namespace mv
