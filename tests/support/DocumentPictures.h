/*
 * Walks every block of a QTextDocument and every fragment in it, in document order, and collects
 * the name of each fragment whose character format is an image format, so a repeated picture
 * appears repeatedly.
 */
#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>

namespace testsupport {

// The names of the pictures a document shows, in order.
inline QStringList documentPictures(const QTextDocument& document)
{
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.append(format.toImageFormat().name());
        }
    }
    return names;
}

inline QStringList documentPictures(const QTextEdit* editor)
{
    // A null editor yields an empty list.
    return editor ? documentPictures(*editor->document()) : QStringList();
}

} // namespace testsupport
