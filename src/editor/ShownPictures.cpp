/*
 * Lists every picture character of a document in document order, pairing each object replacement
 * character in an image-format fragment with its position and the format's name.
 */
#include "editor/ShownPictures.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace mv {

QList<ShownPicture> shownPictures(const QTextDocument& document)
{
    QList<ShownPicture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            const QString text = fragment.text();
            // A fragment can hold several pictures of one format, so each of its object characters
            // gives its own entry at the fragment's position plus its offset.
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] == QChar::ObjectReplacementCharacter)
                    pictures.append({fragment.position() + i, name});
            }
        }
    }
    return pictures;
}

} // namespace mv
