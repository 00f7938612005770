#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QTextDocument;

namespace mv {

// The page background of a message: a colour, a picture tiled over it, or both. The document
// keeps it on its root frame: the brush the editor paints (the colour, or the picture tiled over
// it) and the picture's name (QTextFormat::BackgroundImageUrl, a file path like every picture's
// name). Clearing the root frame's background (QTextFrameFormat::clearBackground) clears both.
struct PageBackground
{
    QColor colour;   // invalid: none
    QString picture; // the picture's name; empty: none

    bool operator==(const PageBackground&) const = default;
};

PageBackground documentPageBackground(const QTextDocument& document);

// `image` is what the editor shows of the picture (null: the picture is left out).
void setDocumentPageBackground(QTextDocument& document, const PageBackground& background,
                               const QImage& image);

} // namespace mv
