/*
 * Writes the message's HTML body: writeMessageBody takes its HTML either from the "Blank" design
 * expanded around the photo copies or from the user's file, rewrites picture references to "cid:"
 * form, and saves the result as message.htm. Both helpers report failure through body.error, which
 * ok() checks before anything is written.
 */
#include "tools/mailvane-send/MessageBody.h"

#include "host/photofacts/PhotoFacts.h"
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/body/TemplateLines.h"
#include "mail/mime/ContentId.h"
#include "templates/BlankDesign.h"
#include "tools/mailvane-send/ContentIdReferences.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace mv {

namespace {

QString expandBlankDesign(const MessageBodyInput& input, QString* error)
{
    // writeBlankDesign writes into the same error slot; an empty path stops the expansion here.
    const QString design = writeBlankDesign(input.workingFolder, error);
    if (design.isEmpty())
        return {};
    TemplateExpansionInput expansion;
    expansion.placedFiles = input.photoCopies;
    for (qsizetype i = 0; i < input.photoCopies.size(); ++i)
        expansion.placedItemIds.append(qint32(i)); // every photo is asked for its facts
    expansion.fromName = input.fromName;
    expansion.fromAddress = input.fromAddress;
    // An id is an index into input.photos; value() gives an empty path for an id outside the list.
    expansion.tagValues = [&input](qint32 id, const QList<quint16>& codes) {
        return readPhotoFacts(input.photos.value(id), codes);
    };
    try {
        // true selects image-block mode for the expansion.
        return expandTemplateHtml(design, true, expansion);
    } catch (const TemplateReadError& failure) {
        *error = QString::fromUtf8(failure.what());
        return {};
    }
}

QString readHtmlFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    return joinTemplateLines(decodeTemplateLines(file.readAll()));
}

QStringList fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(fileNamePart(path));
    return names;
}

} // namespace

MessageBody writeMessageBody(const MessageBodyInput& input)
{
    MessageBody body;
    const QString html = input.htmlFile.isEmpty() ? expandBlankDesign(input, &body.error)
                                                  : readHtmlFile(input.htmlFile, &body.error);
    if (!body.ok())
        return body;
    const QByteArray text =
        referencePicturesByContentId(html, fileNames(input.photoCopies)).toUtf8();
    body.path = QDir(input.workingFolder).filePath(QStringLiteral("message.htm"));
    QSaveFile file(body.path);
    // QSaveFile only replaces message.htm on commit, so a failed or short write leaves no partial
    // file, and error names the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        body.error = QStringLiteral("Cannot write %1: %2").arg(body.path, file.errorString());
    return body;
}

} // namespace mv
