#include "composer/ComposerWindow.h"
#include "editor/MessageEditor.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "hostlink/HostStringList.h"
#include "mail/body/MessageBody.h"
#include "mail/mime/BuildMailMessage.h"
#include "photos/core/FitPlan.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <mutex>

// A message over the server's limit: one question, and on Yes the placed photos go smaller
// through the host's scaling service (the largest first, then the quality, as FitPlan says)
// until the message fits.

namespace mv {

namespace {

// The placed picture's name in the document changes to the scaled copy; what the editor shows
// stays (the copy is the same picture, smaller).
void renamePicture(QTextDocument& document, const QString& from, const QString& to)
{
    const QVariant shown = document.resource(QTextDocument::ImageResource, QUrl(from));
    if (shown.isValid())
        document.addResource(QTextDocument::ImageResource, QUrl(to), shown);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || format.toImageFormat().name() != from)
                continue;
            QTextImageFormat renamed = format.toImageFormat();
            renamed.setName(to);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(renamed);
        }
    }
}

// The copy is one photo's: quick, and not to be cancelled half-way.
void noProgress(void*, int32_t, void*, uint8_t* cancel)
{
    if (cancel)
        *cancel = 0;
}

} // namespace

ComposerWindow::FitAnswer ComposerWindow::fitPhotosToLimit(qint64 limit, MailMessageInput& input,
                                                           Result<MailMessage>& built)
{
    const MvCopyListToTempFn copyList = hostApi().CopyListToTemp;
    // Only photos of the host's can go through its scaling service.
    QList<FitPhoto> photos;
    QList<qsizetype> placedIndex;
    qint64 photoWireBytes = 0;
    for (qsizetype i = 0; i < m_placedFiles.size() && i < m_placedItemIds.size(); ++i) {
        const QString& file = m_placedFiles[i];
        if (m_placedItemIds[i] < 0 || !QFileInfo(file).isFile())
            continue;
        photos.append({file, QImageReader(file).size(), QFileInfo(file).size()});
        placedIndex.append(i);
        photoWireBytes += wireBytes(photos.last().bytes);
    }
    if (!copyList && !hostApi().CopyListToTemp2)
        return FitAnswer::Declined;
    const qint64 other = std::max<qint64>(0, built.value().size() - photoWireBytes);
    FitPlan plan = planToFit(photos, other, limit);
    if (plan.steps.isEmpty())
        return FitAnswer::Declined;

    const double megabytes = double(plan.estimatedWireBytes) / (1024.0 * 1024.0);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Mailvane"),
                    tr("Make the photos smaller to fit (about %1 MB)?")
                        .arg(QLocale().toString(megabytes, 'f', 1)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("FitQuestion"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes)
        return FitAnswer::Declined;

    // A plan is an estimate: one that came out too large is made again for a limit smaller by
    // as much, from the photos as the user placed them.
    const QList<FitPhoto> originals = photos;
    qint64 target = limit;
    for (int round = 0; round < 4; ++round) {
        for (const FitStep& step : std::as_const(plan.steps)) {
            for (qsizetype p = 0; p < originals.size(); ++p) {
                if (originals[p].file == step.file &&
                    !scalePlacedPhoto(placedIndex[p], step.longEdge, step.quality)) {
                    showSendError(tr("The photos could not be made smaller."));
                    return FitAnswer::Failed;
                }
            }
        }
        updateMessageSize();
        const Result<MessageBody> body = exportMessageBody();
        if (!body) {
            showSendError(body.error());
            return FitAnswer::Failed;
        }
        input.bodyFile = body->file;
        input.pictures = body->pictures;
        built = buildMailMessage(input);
        if (!built.ok()) {
            showSendError(built.error());
            return FitAnswer::Failed;
        }
        if (built.value().size() <= limit || !plan.fits)
            break;
        target = target * limit / std::max<qint64>(1, built.value().size()) - 1;
        plan = planToFit(originals, other, target);
    }
    return FitAnswer::Fitted;
}

// The host scales the placed photo's item into the working folder (a new file beside the
// others); the message and the document take the copy in its place.
bool ComposerWindow::scalePlacedPhoto(qsizetype index, int longEdge, int quality)
{
    HostItemRecord record{};
    record.id = m_placedItemIds[index];
    HostItemList items;
    items.add(&record);
    HostStringList outputs;
    bool copied = false;
    {
        std::lock_guard lock(HostCallLock);
        const QByteArray folder = QFile::encodeName(m_folders.WorkingFolder);
        // Copies leave out where the photos were taken, as Optimize's do by default.
        if (const MvCopyListToTemp2Fn copyWithFlags = hostApi().CopyListToTemp2)
            copied = copyWithFlags(items.c(), folder.constData(), longEdge, longEdge, quality,
                                   &noProgress, nullptr, outputs.c(), 0) != 0;
        else
            copied = hostApi().CopyListToTemp(items.c(), folder.constData(), longEdge, longEdge,
                                              quality, &noProgress, nullptr, outputs.c()) != 0;
    }
    if (!copied || outputs.count() < 1)
        return false;
    const QString copy = QFile::decodeName(outputs.at(0).c_str());
    if (!QFileInfo(copy).isFile())
        return false;
    renamePicture(*m_editor->document(), m_placedFiles[index], copy);
    m_placedFiles[index] = copy;
    return true;
}

} // namespace mv
