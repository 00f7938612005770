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

QSize OverflowRow::sizeHint() const
{
    int height = 0;
    for (const Item& item : m_items) {
        if (item.widget)
            height = qMax(height, controlSize(item.widget).height());
    }
    const QMargins margins = contentsMargins();
    return {margins.left() + fullWidth() + margins.right(),
            margins.top() + height + margins.bottom()};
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
    const bool allFit = fullWidth() <= area.width();
    const int arrowWidth = m_arrow->sizeHint().width();
    const int limit = allFit ? area.right() + 1 : area.right() + 1 - arrowWidth;
    int x = area.left();
    m_firstHidden = -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const int width = itemWidth(item);
        if (m_firstHidden < 0 && x + width > limit)
            m_firstHidden = i;
        if (!item.widget) {
            x += width;
            continue;
        }
        if (m_firstHidden >= 0) {
            item.widget->hide();
            continue;
        }
        const QSize size = controlSize(item.widget);
        item.widget->setGeometry(x, area.top() + (area.height() - size.height()) / 2, size.width(),
                                 size.height());
        item.widget->show();
        x += width;
    }
    m_arrow->setVisible(m_firstHidden >= 0);
    if (m_firstHidden >= 0)
        m_arrow->setGeometry(limit, area.top(), arrowWidth, area.height());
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
