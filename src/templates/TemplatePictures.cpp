#include "templates/TemplatePictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <iterator>

namespace mv {

namespace {

constexpr int PlaceholderWidth = 80;
constexpr int PlaceholderHeight = 60;
const QColor OutlineGrey(128, 128, 128);

QImage blackPicture()
{
    QImage picture(PlaceholderWidth, PlaceholderHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// A white card with a one-pixel grey outline whose outer edge runs from (left, top) to
// (right - 1, bottom - 1), corners rounded by an ellipse of cornerWidth x cornerHeight.
void drawCard(QImage& picture, int left, int top, int right, int bottom, qreal cornerWidth,
              qreal cornerHeight)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(OutlineGrey, 0));
    painter.setBrush(Qt::white);
    // A one-pixel pen outlines a QRect on its right and bottom edges plus one: width - 1.
    painter.drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), cornerWidth / 2,
                            cornerHeight / 2, Qt::AbsoluteSize);
}

} // namespace

QImage drawBlankPlaceholder()
{
    QImage picture = blackPicture();
    drawCard(picture, 0, 0, PlaceholderWidth, PlaceholderHeight, 6, 6);
    return picture;
}

QImage drawLetterPlaceholder()
{
    QImage picture = drawBlankPlaceholder();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString lines[] = {QStringLiteral("No Preview"), QStringLiteral("IncrediMail"),
                             QStringLiteral("Template")};
    const int totalHeight = int(std::size(lines)) * metrics.height();

    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(OutlineGrey);
    int y = PlaceholderHeight / 2 - totalHeight / 2;
    for (const QString& line : lines) {
        const int x = PlaceholderWidth / 2 - metrics.horizontalAdvance(line) / 2;
        painter.drawText(x, y + metrics.ascent(), line);
        y += metrics.height();
    }
    return picture;
}

QImage drawBlankEntryPreview()
{
    QImage picture = blackPicture();
    drawCard(picture, 5, 5, 75, 55, 5, 5);
    return picture;
}

} // namespace mv
