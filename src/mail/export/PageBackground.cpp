/*
 * Reads and writes a message's page background on the document's root frame format.
 * documentPageBackground decodes the brush: no brush means no background, a texture brush means a
 * picture named by BackgroundImageUrl with an optional colour under it in
 * kColourUnderPictureProperty, and any other style is a plain colour. setDocumentPageBackground
 * clears all three before writing, so with a non-null image, reading back gives the same colour
 * and picture name.
 */
#include "mail/export/PageBackground.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

namespace mv {

PageBackground documentPageBackground(const QTextDocument& document)
{
    const QTextFrameFormat page = document.rootFrame()->frameFormat();
    const QBrush brush = page.background();
    PageBackground background;
    switch (brush.style()) {
    case Qt::NoBrush:
        break;
    case Qt::TexturePattern:
        background.picture = page.stringProperty(QTextFormat::BackgroundImageUrl);
        if (page.hasProperty(kColourUnderPictureProperty))
            background.colour = page.colorProperty(kColourUnderPictureProperty);
        break;
    default:
        background.colour = brush.color();
        break;
    }
    return background;
}

void setDocumentPageBackground(QTextDocument& document, const PageBackground& background,
                               const QImage& image)
{
    QTextFrameFormat page = document.rootFrame()->frameFormat();
    // Clearing everything first keeps a colour-only background from inheriting a picture name or
    // colour left by an earlier picture.
    page.clearBackground();
    page.clearProperty(QTextFormat::BackgroundImageUrl);
    page.clearProperty(kColourUnderPictureProperty);
    // A picture name with a null image falls through to the colour branch, so the picture is
    // dropped and only a valid colour is kept.
    if (!background.picture.isEmpty() && !image.isNull()) {
        // A transparent picture shows the colour through, as in a browser.
        QImage tile(image.size(), QImage::Format_ARGB32_Premultiplied);
        // The brush keeps only painted pixels, so the colour is baked under the picture here and
        // also stored on its own below for documentPageBackground to read.
        tile.fill(background.colour.isValid() ? background.colour : QColor(Qt::transparent));
        QPainter painter(&tile);
        painter.drawImage(0, 0, image);
        painter.end();
        page.setBackground(QBrush(tile));
        page.setProperty(QTextFormat::BackgroundImageUrl, background.picture);
        if (background.colour.isValid())
            page.setProperty(kColourUnderPictureProperty, background.colour);
    } else if (background.colour.isValid()) {
        page.setBackground(background.colour);
    }
    // The format is a copy; nothing changes until it is set back on the root frame.
    document.rootFrame()->setFrameFormat(page);
}

} // namespace mv
