#include "widgets/OverflowRow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace mv {

namespace {

constexpr int kPanelPadding = 3;
constexpr int kLineGap = 2;

QSize controlSize(const QWidget* widget)
{
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

} // namespace

OverflowRow::OverflowRow(QWidget* parent) : QWidget(parent), m_arrow(new QToolButton(this))
{
    m_arrow->setObjectName(QStringLiteral("OverflowButton"));
    m_arrow->setAutoRaise(true);
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setIcon(
        style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, this));
    m_arrow->setToolTip(tr("More"));
    m_arrow->hide();
    connect(m_arrow, &QToolButton::clicked, this, &OverflowRow::showOverflowPanel);
}

void OverflowRow::addWidget(QWidget* widget)
{
    widget->setParent(this);
    m_items.append({widget, 0});
    // Like a menu, the panel closes once one of its commands has run.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            if (m_panel && button->window() == m_panel)
                m_panel->hide();
        });
    }
    relayout();
    updateGeometry();
}

void OverflowRow::addSpacing(int width)
{
    m_items.append({nullptr, width});
    relayout();
    updateGeometry();
}

QWidget* OverflowRow::overflowPanel() const
{
    return m_panel;
}

QList<QWidget*> OverflowRow::overflowWidgets() const
{
    QList<QWidget*> hidden;
    if (m_firstHidden < 0)
        return hidden;
    for (qsizetype i = m_firstHidden; i < m_items.size(); ++i) {
        if (m_items[i].widget)
            hidden.append(m_items[i].widget);
    }
    return hidden;
}

int OverflowRow::itemWidth(const Item& item) const
{
    return item.widget ? controlSize(item.widget).width() : item.gap;
}

int OverflowRow::fullWidth() const
{
    int width = 0;
    for (const Item& item : m_items)
        width += itemWidth(item);
    return width;
}

int OverflowRow::controlHeight() const
{
    int height = 0;
    for (const Item& item : m_items) {
        if (item.widget)
            height = qMax(height, controlSize(item.widget).height());
    }
    return height;
}

int OverflowRow::heightForLines(int lines) const
{
    const QMargins margins = contentsMargins();
    return margins.top() + lines * controlHeight() + (lines - 1) * kLineGap + margins.bottom();
}

QSize OverflowRow::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + fullWidth() + margins.right(), heightForLines(1)};
}

void OverflowRow::setMaxLines(int lines)
{
    m_maxLines = qMax(1, lines);
    relayout();
}

// Puts the items on lines of the given width, breaking before a control that would pass the end
// (the last allowed line ends at lastLineWidth); a gap that would start a line is dropped. Fills
// lineOfItem (-1 for an item that fits on no line) and returns the first item that does not fit,
// or -1.
qsizetype OverflowRow::wrapLines(int width, int lastLineWidth, QList<int>* lineOfItem) const
{
    lineOfItem->fill(-1, m_items.size());
    int line = 0;
    int x = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const int itemW = itemWidth(item);
        const int limit = line == m_maxLines - 1 ? lastLineWidth : width;
        if (!item.widget) {
            if (x > 0)
                x += itemW;
            continue;
        }
        if (x > 0 && x + itemW > limit) {
            if (line == m_maxLines - 1)
                return i;
            ++line;
            x = 0;
        }
        if (x + itemW > (line == m_maxLines - 1 ? lastLineWidth : width))
            return i;
        (*lineOfItem)[i] = line;
        x += itemW;
    }
    return -1;
}

QSize OverflowRow::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + m_arrow->sizeHint().width() + margins.right(), sizeHint().height()};
}

bool OverflowRow::event(QEvent* event)
{
    // A control's size changed (a longer caption, another font).
    if (event->type() == QEvent::LayoutRequest) {
        relayout();
        updateGeometry();
    }
    return QWidget::event(event);
}

void OverflowRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void OverflowRow::relayout()
{
    // While the panel is open the hidden controls live there; the row is laid out again when
    // they come back.
    if (m_panel)
        return;
    const QRect area = contentsRect();
    const int arrowWidth = m_arrow->sizeHint().width();
    QList<int> lineOfItem;
    m_firstHidden = wrapLines(area.width(), area.width(), &lineOfItem);
    if (m_firstHidden >= 0)
        m_firstHidden = wrapLines(area.width(), area.width() - arrowWidth, &lineOfItem);
    int lines = 1;
    for (int line : std::as_const(lineOfItem))
        lines = qMax(lines, line + 1);
    const int lineHeight = controlHeight();
    // One line is centred in the row's height; more lines stand one under the other.
    const int singleLineTop = area.top() + (area.height() - lineHeight) / 2;
    int x = area.left();
    int line = 0;
    int gap = 0; // the gaps since the last control, dropped at the start of a line
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (!item.widget) {
            gap += item.gap;
            continue;
        }
        if (lineOfItem[i] < 0) {
            item.widget->hide();
            continue;
        }
        if (lineOfItem[i] != line) {
            line = lineOfItem[i];
            x = area.left();
        } else if (x > area.left()) {
            x += gap;
        }
        gap = 0;
        const QSize size = controlSize(item.widget);
        const int top = lines == 1 ? singleLineTop : area.top() + line * (lineHeight + kLineGap);
        item.widget->setGeometry(x, top + (lineHeight - size.height()) / 2, size.width(),
                                 size.height());
        item.widget->show();
        x += size.width();
    }
    m_arrow->setVisible(m_firstHidden >= 0);
    if (m_firstHidden >= 0) {
        const int top =
            lines == 1 ? area.top() : area.top() + (lines - 1) * (lineHeight + kLineGap);
        m_arrow->setGeometry(area.right() + 1 - arrowWidth, top, arrowWidth,
                             lines == 1 ? area.height() : lineHeight);
    }
    if (lines != m_lineCount) {
        m_lineCount = lines;
        emit lineCountChanged(lines);
    }
}

void OverflowRow::showOverflowPanel()
{
    if (m_firstHidden < 0 || m_panel)
        return;
    m_panel = new QFrame(this, Qt::Popup);
    m_panel->setObjectName(QStringLiteral("OverflowPanel"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->installEventFilter(this);
    placeInPanel();
    // Below the row, its right edge under the arrow, and inside the screen.
    const QPoint anchor = m_arrow->mapToGlobal(QPoint(m_arrow->width(), m_arrow->height()));
    QRect place(QPoint(anchor.x() - m_panel->width(), anchor.y()), m_panel->size());
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        if (place.bottom() > available.bottom())
            place.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        place.moveLeft(qBound(available.left(), place.left(),
                              qMax(available.left(), available.right() + 1 - place.width())));
    }
    m_panel->move(place.topLeft());
    m_panel->show();
}

// The hidden controls in rows no wider than the row itself (or the widest control).
void OverflowRow::placeInPanel()
{
    int maxWidth = width();
    for (qsizetype i = m_firstHidden; i < m_items.size(); ++i) {
        if (m_items[i].widget)
            maxWidth = qMax(maxWidth, controlSize(m_items[i].widget).width());
    }
    struct Placed
    {
        QWidget* widget;
        QPoint position;
        int row;
    };
    QList<Placed> placed;
    QList<int> rowHeights{0};
    int x = 0;
    int panelWidth = 0;
    for (qsizetype i = m_firstHidden; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const int width = itemWidth(item);
        if (!item.widget) {
            // A gap at the start of a row would only indent it.
            if (x > 0)
                x += width;
            continue;
        }
        if (x > 0 && x + width > maxWidth) {
            x = 0;
            rowHeights.append(0);
        }
        const QSize size = controlSize(item.widget);
        placed.append({item.widget, QPoint(x, 0), int(rowHeights.size() - 1)});
        rowHeights.last() = qMax(rowHeights.last(), size.height());
        x += width;
        panelWidth = qMax(panelWidth, x);
    }
    const int frame = m_panel->frameWidth() + kPanelPadding;
    QList<int> rowTops;
    int top = frame;
    for (int height : rowHeights) {
        rowTops.append(top);
        top += height;
    }
    for (const Placed& p : placed) {
        const QSize size = controlSize(p.widget);
        p.widget->setParent(m_panel);
        p.widget->setGeometry(frame + p.position.x(),
                              rowTops[p.row] + (rowHeights[p.row] - size.height()) / 2,
                              size.width(), size.height());
        p.widget->show();
    }
    m_panel->resize(panelWidth + 2 * frame, top + frame);
}

void OverflowRow::returnFromPanel()
{
    if (!m_panel)
        return;
    QFrame* panel = m_panel;
    m_panel = nullptr;
    for (const Item& item : std::as_const(m_items)) {
        if (item.widget && item.widget->parentWidget() == panel)
            item.widget->setParent(this);
    }
    panel->deleteLater();
    relayout();
}

bool OverflowRow::eventFilter(QObject* watched, QEvent* event)
{
    // Closed by a click outside, Escape or a command run from it. The controls go back once the
    // event that closed the panel is done with them.
    if (watched == m_panel && event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &OverflowRow::returnFromPanel, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

} // namespace mv
