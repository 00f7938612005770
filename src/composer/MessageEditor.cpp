/*
 * Loads the document's pictures from a settable source through a cache, and intercepts pastes and
 * drops. File drops go to the drop handler first, and bitmaps are emitted as bitmapPasted instead
 * of being inserted.
 */
#include "composer/MessageEditor.h"

#include <QMimeData>
#include <QUrl>

namespace mv {

MessageEditor::MessageEditor(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("WYSIWYGEditor"));
}

void MessageEditor::setPictureSource(PictureSource source)
{
    m_pictureSource = std::move(source);
    // A new source may answer differently, so earlier answers are dropped.
    forgetCachedPictures();
}

void MessageEditor::forgetCachedPictures()
{
    m_pictureCache.clear();
}

QVariant MessageEditor::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource && m_pictureSource) {
        const QString key = name.toString();
        auto cached = m_pictureCache.constFind(key);
        // A null answer is cached as well, so a missing picture is asked of the source once and
        // then always falls through to QTextEdit's own loading.
        if (cached == m_pictureCache.constEnd())
            cached = m_pictureCache.insert(key, m_pictureSource(key));
        if (!cached->isNull())
            return *cached;
    }
    return QTextEdit::loadResource(type, name);
}

bool MessageEditor::canInsertFromMimeData(const QMimeData* source) const
{
    // Files are offered to the drop handler, so a drag of files alone must be accepted too.
    return source->hasImage() || (source->hasUrls() && m_fileDropHandler) ||
           QTextEdit::canInsertFromMimeData(source);
}

void MessageEditor::insertFromMimeData(const QMimeData* source)
{
    // A handler that returns false lets the bitmap or the default insertion below proceed.
    if (source->hasUrls() && m_fileDropHandler && m_fileDropHandler(source->urls()))
        return;
    if (source->hasImage()) {
        const QImage bitmap = qvariant_cast<QImage>(source->imageData());
        if (!bitmap.isNull()) {
            emit bitmapPasted(bitmap);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

} // namespace mv
