#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTextFormat>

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

// The format property that keeps the colour under a background picture (a QColor), which the
// painted brush does not keep: on the page's frame, and on a cell, table or paragraph whose
// picture lies over a colour.
constexpr int kColourUnderPictureProperty = QTextFormat::UserProperty + 0x4d56;

PageBackground documentPageBackground(const QTextDocument& document);

// `image` is what the editor shows of the picture (null: the picture is left out).
void setDocumentPageBackground(QTextDocument& document, const PageBackground& background,
                               const QImage& image);

} // namespace mv
