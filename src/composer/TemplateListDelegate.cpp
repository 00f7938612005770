#include "composer/TemplateListDelegate.h"

#include "templates/TemplatePictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace mv {

namespace {

constexpr int kPictureTop = 2;    // from the top of the entry to its picture
constexpr int kPictureSlot = 60;  // the height kept for a picture, however small
constexpr int kLabelGap = 2;      // between the picture's slot and the caption
constexpr int kLabelMargin = 2;   // left and right of the caption, and below it
constexpr int kMinimumWidth = 84; // the placeholders with a little room

// Every pure black pixel made transparent; the rest stays as it is.
QImage blackAsTransparent(const QImage& picture)
{
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (line[x] == qRgb(0, 0, 0))
                line[x] = 0;
        }
    }
    return keyed;
}

QImage drawnPicture(int kind, qreal ratio)
{
    switch (kind) {
    case TemplateListDelegate::BlankEntry:
        return drawBlankEntryPreview(ratio);
    case TemplateListDelegate::LetterPlaceholder:
        return drawLetterPlaceholder(ratio);
    default:
        return drawBlankPlaceholder(ratio);
    }
}

// A preview has only the pixels it came with: on a denser screen it is enlarged smoothly after
// its black was made transparent, so that no black seeps into its edges.
QImage ownPreview(const QImage& preview, qreal ratio)
{
    QImage keyed = blackAsTransparent(preview);
    if (ratio != 1)
        keyed = keyed.scaled(qRound(keyed.width() * ratio), qRound(keyed.height() * ratio),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keyed.setDevicePixelRatio(ratio);
    return keyed;
}

QSize logicalSize(const QModelIndex& index)
{
    if (index.data(TemplateListDelegate::PictureRole).toInt() == TemplateListDelegate::OwnPreview)
        return qvariant_cast<QImage>(index.data(TemplateListDelegate::PreviewRole)).size();
    return QSize(80, 60);
}

int pictureSlotHeight(const QModelIndex& index)
{
    return qMax(kPictureSlot, logicalSize(index).height());
}

} // namespace

TemplateListDelegate::TemplateListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QImage TemplateListDelegate::picture(const QModelIndex& index, qreal devicePixelRatio) const
{
    const int kind = index.data(PictureRole).toInt();
    const QImage preview = qvariant_cast<QImage>(index.data(PreviewRole));
    const QString key = QStringLiteral("%1 %2 %3")
                            .arg(kind)
                            .arg(kind == OwnPreview ? preview.cacheKey() : 0)
                            .arg(devicePixelRatio);
    auto found = m_pictures.constFind(key);
    if (found == m_pictures.constEnd()) {
        QImage prepared = kind == OwnPreview
                              ? ownPreview(preview, devicePixelRatio)
                              : blackAsTransparent(drawnPicture(kind, devicePixelRatio));
        prepared.setDevicePixelRatio(devicePixelRatio);
        found = m_pictures.insert(key, prepared);
    }
    return *found;
}

void TemplateListDelegate::clearPictures()
{
    m_pictures.clear();
}

QSize TemplateListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    int width = qMax(kMinimumWidth, logicalSize(index).width() + 2 * kLabelMargin);
    // One entry to a row, as wide as the list lets it be.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = qMax(width, view->viewport()->width() - 2);
    const int height = kPictureTop + pictureSlotHeight(index) + kLabelGap +
                       option.fontMetrics.height() + kLabelMargin;
    return QSize(width, height);
}

void TemplateListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // Nothing of the default drawing: the entry is the rectangle, its picture and its caption.
    const QRect bounds = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1));
        painter->setBrush(QApplication::palette("QMenu").color(QPalette::Highlight));
        painter->drawRoundedRect(QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5), 1, 1);
    }

    const qreal ratio = painter->device()->devicePixelRatioF();
    const QImage shown = picture(index, ratio);
    const QSize size = logicalSize(index);
    const QPoint at(bounds.left() + bounds.width() / 2 - size.width() / 2,
                    bounds.top() + kPictureTop);
    painter->drawImage(QRect(at, size), shown);

    const QRect label(bounds.left() + kLabelMargin,
                      bounds.top() + kPictureTop + pictureSlotHeight(index) + kLabelGap,
                      bounds.width() - 2 * kLabelMargin, option.fontMetrics.height());
    // No mnemonic processing: an ampersand is shown as itself.
    const QString caption = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                          Qt::ElideRight, label.width());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
    // The arrow keys move the focus without applying anything: the entry that Enter or Space
    // would apply is framed while the list has the focus.
    if (option.state & QStyle::State_HasFocus) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(
            QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                 Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(bounds.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

} // namespace mv
