/*
 * Draws a group box frame itself and lays a separate title widget over its top line. placeTitle
 * puts the title at a fixed indent at the top and sets the layout's top margin to the title's
 * height plus a gap, so the rows start below it. It runs when the title is set, when the box's
 * layout, font or style changes, and, through an event filter, when the title's own font or style
 * changes. paintEvent draws the frame from half the title's height down and clips out the stretch
 * of top line behind the title. The title is held by a QPointer, so a deleted title counts as
 * none.
 */
#include "mailsettings/FrameTitleBox.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace mv {

namespace {

// Where the title sits on the top line, and the gap the line leaves on either side of it.
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 2;
// Between the title and the box's first row.
constexpr int kBelowTitle = 4;

} // namespace

FrameTitleBox::FrameTitleBox(QWidget* parent) : QGroupBox(parent) {}

void FrameTitleBox::setTitleWidget(QWidget* title)
{
    // The previous title stays a child of the box but no longer makes it place the title.
    if (m_title)
        m_title->removeEventFilter(this);
    m_title = title;
    if (!title)
        return;
    title->setParent(this);
    title->installEventFilter(this);
    title->show();
    placeTitle();
}

QSize FrameTitleBox::minimumSizeHint() const
{
    QSize size = QGroupBox::minimumSizeHint();
    if (m_title)
        size.setWidth(qMax(size.width(), m_title->sizeHint().width() + 2 * kTitleIndent));
    return size;
}

bool FrameTitleBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        placeTitle();
        break;
    default:
        break;
    }
    return QGroupBox::event(event);
}

bool FrameTitleBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        placeTitle();
    return QGroupBox::eventFilter(watched, event);
}

void FrameTitleBox::placeTitle()
{
    if (!m_title)
        return;
    const QSize size = m_title->sizeHint();
    m_title->setGeometry(kTitleIndent, 0, size.width(), size.height());
    if (QLayout* rows = layout()) {
        const QMargins margins = rows->contentsMargins();
        // Replaces whatever top margin the layout had: a title 18 high gives a top margin of 22.
        rows->setContentsMargins(margins.left(), size.height() + kBelowTitle, margins.right(),
                                 margins.bottom());
    }
}

void FrameTitleBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int titleHeight = m_title ? m_title->height() : 0;
    QStyleOptionFrame frame;
    frame.initFrom(this);
    // The line runs through the title's middle: a title 18 high puts the frame's top at y 9.
    frame.rect = rect().adjusted(0, titleHeight / 2, 0, 0);
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.features = QStyleOptionFrame::None;
    if (m_title) {
        // Only the line is left open behind the title; the box's face still shows under it.
        const QRect title = m_title->geometry();
        QRegion open(rect());
        // Cut from the top edge down to 2 pixels below the line, widened by the gap on each side
        // of the title.
        open -=
            QRect(title.left() - kTitleGap, 0, title.width() + 2 * kTitleGap, frame.rect.top() + 2);
        painter.setClipRegion(open);
    }
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
}

} // namespace mv
