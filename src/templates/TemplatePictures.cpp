#include "templates/TemplatePictures.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <iterator>

namespace mv {

namespace {

constexpr int kPlaceholderWidth = 80;
constexpr int kPlaceholderHeight = 60;
const QColor kOutlineGrey(128, 128, 128);

int devicePixels(int logical, qreal ratio)
{
    return qRound(logical * ratio);
}

// Drawn in device pixels; the ratio is attached once the drawing is done.
QImage blackPicture(qreal ratio)
{
    QImage picture(devicePixels(kPlaceholderWidth, ratio), devicePixels(kPlaceholderHeight, ratio),
                   QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// A white card with a grey outline whose outer edge runs from (left, top) to (right - 1,
// bottom - 1) in logical pixels, corners rounded by an ellipse of cornerWidth x cornerHeight.
// Without antialiasing, so that the corners stay black (transparent when drawn).
void drawCard(QImage& picture, int left, int top, int right, int bottom, qreal cornerWidth,
              qreal cornerHeight, qreal ratio)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (ratio == 1) {
        painter.setPen(QPen(kOutlineGrey, 0));
        painter.setBrush(Qt::white);
        // A one-pixel pen outlines a QRect on its right and bottom edges plus one: width - 1.
        painter.drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1),
                                cornerWidth / 2, cornerHeight / 2, Qt::AbsoluteSize);
        return;
    }
    // The outline as a grey card with a white one inside it, as wide as one logical pixel.
    const int outline = qMax(1, qRound(ratio));
    const QRect outer(devicePixels(left, ratio), devicePixels(top, ratio),
                      devicePixels(right - left, ratio), devicePixels(bottom - top, ratio));
    const qreal rx = cornerWidth * ratio / 2;
    const qreal ry = cornerHeight * ratio / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOutlineGrey);
    painter.drawRoundedRect(outer, rx, ry, Qt::AbsoluteSize);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(outer.adjusted(outline, outline, -outline, -outline),
                            qMax<qreal>(0, rx - outline), qMax<qreal>(0, ry - outline),
                            Qt::AbsoluteSize);
}

QImage withRatio(QImage picture, qreal ratio)
{
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

QImage drawBlankPlaceholder(qreal devicePixelRatio)
{
    QImage picture = blackPicture(devicePixelRatio);
    drawCard(picture, 0, 0, kPlaceholderWidth, kPlaceholderHeight, 6, 6, devicePixelRatio);
    return withRatio(picture, devicePixelRatio);
}

QImage drawLetterPlaceholder(qreal devicePixelRatio)
{
    QImage picture = drawBlankPlaceholder(devicePixelRatio);
    picture.setDevicePixelRatio(1); // the text is placed in device pixels
    //: First of three lines on the picture of a letter in the template list (80 pixels wide).
    const QString lines[] = {QCoreApplication::translate("mv::TemplatePictures", "No Preview"),
                             QStringLiteral("IncrediMail"),
                             //: Last of the three lines: "No Preview", "IncrediMail", "Template".
                             QCoreApplication::translate("mv::TemplatePictures", "Template")};
    QFont font(QStringLiteral("Tahoma"));
    int pixels = 12;
    font.setPixelSize(devicePixels(pixels, devicePixelRatio));
    // A longer translation gets a smaller size rather than running off the card.
    const auto widest = [&lines](const QFontMetrics& metrics) {
        int width = 0;
        for (const QString& line : lines)
            width = qMax(width, metrics.horizontalAdvance(line));
        return width;
    };
    const int room = devicePixels(kPlaceholderWidth - 4, devicePixelRatio);
    while (pixels > 8 && widest(QFontMetrics(font)) > room)
        font.setPixelSize(devicePixels(--pixels, devicePixelRatio));
    const QFontMetrics metrics(font);
    const int totalHeight = int(std::size(lines)) * metrics.height();

    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(kOutlineGrey);
    int y = devicePixels(kPlaceholderHeight / 2, devicePixelRatio) - totalHeight / 2;
    for (const QString& line : lines) {
        const int x = devicePixels(kPlaceholderWidth / 2, devicePixelRatio) -
                      metrics.horizontalAdvance(line) / 2;
        painter.drawText(x, y + metrics.ascent(), line);
        y += metrics.height();
    }
    painter.end();
    return withRatio(picture, devicePixelRatio);
}

QImage drawBlankEntryPreview(qreal devicePixelRatio)
{
    QImage picture = blackPicture(devicePixelRatio);
    drawCard(picture, 5, 5, 75, 55, 5, 5, devicePixelRatio);
    return withRatio(picture, devicePixelRatio);
}

} // namespace mv
