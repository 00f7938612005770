/*
 * Draws a vertical column of fixed-size tiles in a scroll area's viewport and turns mouse clicks,
 * keys and tool-tip requests into a chosen tile. Tile positions come from one rule, shared by
 * tileRect, tileAt, paintEvent and scrollToTile: tile index times kTileHeight, minus the scroll
 * bar's value. The chosen and suggested indices are the only selection state, and only choose,
 * which is reached from user input, emits tileChosen. The scroll bar's range must be recomputed
 * whenever the tile count or the viewport height changes, which setTiles and resizeEvent do
 * through updateScrollBar.
 */
#include "mailsettings/ServerTileGrid.h"

#include "platform/PlainText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

namespace mv {

namespace {

// The size of the suggestion's badge text.
constexpr int kBadgePixels = 10;

} // namespace

ServerTileGrid::ServerTileGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // A wheel notch (three steps) moves about one tile.
    verticalScrollBar()->setSingleStep(kTileHeight / 3);
}

void ServerTileGrid::setTiles(const QList<QImage>& pictures, const QStringList& toolTips)
{
    m_pictures = pictures;
    m_toolTips = toolTips;
    m_chosen = -1;
    m_suggested = -1;
    // The range is set before the reset to 0 so that the value is clamped to the new tile count;
    // for example, 3 tiles in a 100-pixel viewport give a range of 0 to 92.
    updateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void ServerTileGrid::setChosenTile(int tile)
{
    // An index outside the list, such as 7 with 5 tiles, becomes -1 and clears the choice, and
    // scrollToTile then does nothing.
    const int chosen = tile >= 0 && tile < tileCount() ? tile : -1;
    // The early return also skips the scroll, so setting the same tile again does not bring it
    // back into view.
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    scrollToTile(chosen);
    viewport()->update();
}

void ServerTileGrid::setSuggestedTile(int tile)
{
    // Clamped like the choice; -1 removes the badge and scrolls nowhere.
    const int suggested = tile >= 0 && tile < tileCount() ? tile : -1;
    if (suggested == m_suggested)
        return;
    m_suggested = suggested;
    scrollToTile(suggested);
    viewport()->update();
}

QRect ServerTileGrid::tileRect(int tile) const
{
    if (tile < 0 || tile >= tileCount())
        return {};
    // A tile spans the viewport's width but is never narrower than kTileWidth, the same bound
    // tileAt tests. The scroll offset moves it up, so tile 2 with the bar at 100 has its top at
    // 2*64-100 = 28.
    const int width = qMax(kTileWidth, viewport()->width());
    return {0, tile * kTileHeight - verticalScrollBar()->value(), width, kTileHeight};
}

int ServerTileGrid::tileAt(const QPoint& viewportPoint) const
{
    if (viewportPoint.x() < 0 || viewportPoint.x() >= qMax(kTileWidth, viewport()->width()))
        return -1;
    // The scroll offset turns the viewport y into a content y, so y 10 with the bar at 100 is
    // content row 110, which is tile 1.
    const int y = viewportPoint.y() + verticalScrollBar()->value();
    // This test is needed because integer division truncates toward zero: -10 / 64 is 0 and would
    // otherwise hit tile 0.
    if (y < 0)
        return -1;
    const int tile = y / kTileHeight;
    return tile < tileCount() ? tile : -1;
}

QSize ServerTileGrid::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The width always leaves room for the scroll bar, so tiles are not narrowed when it appears;
    // the preferred height shows five tiles and the minimum height two.
    return {kTileWidth + scrollBar + frame, 5 * kTileHeight + frame};
}

QSize ServerTileGrid::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {kTileWidth + scrollBar + frame, 2 * kTileHeight + frame};
}

void ServerTileGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // Drawing starts at the first tile that reaches the viewport's top (the bar at 100 starts at
    // tile 1) and stops at the first tile whose top lies below the bottom.
    const int first = qMax(0, verticalScrollBar()->value() / kTileHeight);
    for (int tile = first; tile < tileCount(); ++tile) {
        const QRect rect = tileRect(tile);
        if (rect.top() >= viewport()->height())
            break;
        paintTile(painter, tile, rect);
    }
}

void ServerTileGrid::paintTile(QPainter& painter, int tile, const QRect& rect) const
{
    const QPalette& colours = palette();
    const QColor highlight = colours.color(QPalette::Highlight);
    if (tile == m_chosen) {
        // A 2-pixel frame in the highlight colour around a white cell.
        painter.setPen(highlight);
        painter.setBrush(colours.color(QPalette::Base));
        // Both rectangles are pulled in on the right and bottom so the pen stays inside rect. The
        // picture is drawn afterwards, over this white fill.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
    const QImage& picture = m_pictures.at(tile);
    if (!picture.isNull()) {
        // The logical size keeps a high-DPI picture at its intended size. Half the spare room
        // offsets it, so a 100x40 picture in a 150x64 tile starts 25 pixels right and 12 pixels
        // down.
        const QSize size = picture.deviceIndependentSize().toSize();
        const QPoint topLeft(rect.left() + rect.width() / 2 - size.width() / 2,
                             rect.top() + rect.height() / 2 - size.height() / 2);
        painter.drawImage(QRect(topLeft, size), picture);
    }
    // The suggestion is drawn after the picture so that its frame and badge stay visible over it.
    if (tile == m_suggested)
        paintSuggestion(painter, rect);
    // With nothing chosen, the focus rectangle sits on tile 0, which is where the keys also start.
    const int focusTile = m_chosen >= 0 ? m_chosen : 0;
    if (hasFocus() && tile == focusTile) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect.adjusted(3, 3, -3, -3);
        focus.backgroundColor = colours.color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Drawn over the picture, which may cover the whole cell: a dashed frame and a badge in the
// highlight colours.
void ServerTileGrid::paintSuggestion(QPainter& painter, const QRect& rect) const
{
    const QPalette& colours = palette();
    const QColor highlight = colours.color(QPalette::Highlight);
    // Saving and restoring keeps the dashed pen, the empty brush and the small font from reaching
    // the tiles painted later with the same painter.
    painter.save();
    painter.setPen(QPen(highlight, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(3, 3, -3, -3));
    QFont small = font();
    small.setPixelSize(kBadgePixels);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    //: The badge on the tile of the server that serves the address typed.
    const QString text = tr("Suggested");
    // The badge sits in the top-right corner, 4 pixels in from the edges. It adds 4 pixels of
    // padding on each side of the text and 1 pixel above and below.
    const QRect badge(rect.right() - 4 - metrics.horizontalAdvance(text) - 8, rect.top() + 4,
                      metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
    painter.fillRect(badge, highlight);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(badge, Qt::AlignCenter, text);
    painter.restore();
}

void ServerTileGrid::resizeEvent(QResizeEvent* event)
{
    // The base handler resizes the viewport first. The range then follows the new height: growing
    // a 100-pixel view of 3 tiles to 200 pixels gives a range of 0 to 0.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void ServerTileGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // A click below the last tile or beyond the tile width hits -1 and leaves the choice
    // unchanged.
    const int tile = tileAt(event->position().toPoint());
    if (tile >= 0)
        choose(tile);
}

void ServerTileGrid::keyPressEvent(QKeyEvent* event)
{
    const int count = tileCount();
    // A page is as many whole tiles as fit in the viewport, at least one, so a 150-pixel viewport
    // pages by 2 tiles.
    const int page = qMax(1, viewport()->height() / kTileHeight);
    int tile = m_chosen;
    switch (event->key()) {
    case Qt::Key_Up:
        // With nothing chosen, Up, the page keys and Space pick tile 0, and Down reaches 0 through
        // -1 + 1.
        tile = m_chosen < 0 ? 0 : m_chosen - 1;
        break;
    case Qt::Key_Down:
        tile = m_chosen + 1;
        break;
    case Qt::Key_PageUp:
        tile = m_chosen < 0 ? 0 : m_chosen - page;
        break;
    case Qt::Key_PageDown:
        tile = m_chosen < 0 ? 0 : m_chosen + page;
        break;
    case Qt::Key_Home:
        tile = 0;
        break;
    case Qt::Key_End:
        tile = count - 1;
        break;
    case Qt::Key_Space:
        tile = m_chosen < 0 ? 0 : m_chosen;
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    // Moves past either end are clamped: Page Down by 2 from tile 8 of 10 lands on 9. The count
    // test keeps qBound from getting an upper bound below 0 when the list is empty.
    if (count > 0)
        choose(qBound(0, tile, count - 1));
    event->accept();
}

bool ServerTileGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int tile = tileAt(help->pos());
        // A list of hints shorter than the tiles yields empty strings for the rest, and those hide
        // any tip already shown.
        const QString tip = tile >= 0 ? m_toolTips.value(tile) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            // The hints come from server profiles, files from outside.
            QToolTip::showText(help->globalPos(), plainToolTip(tip), viewport(), tileRect(tile));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ServerTileGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus rectangle is painted only while the widget has focus, so both gaining and losing
    // focus repaint.
    viewport()->update();
}

void ServerTileGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ServerTileGrid::choose(int tile)
{
    // Because of this return, clicking the chosen tile again emits nothing.
    if (tile == m_chosen)
        return;
    m_chosen = tile;
    scrollToTile(tile);
    viewport()->update();
    emit tileChosen(tile);
}

void ServerTileGrid::scrollToTile(int tile)
{
    if (tile < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = tile * kTileHeight;
    // The bar scrolls as little as needed: up to the tile's top when it is above the view, or
    // until its bottom shows when it is below. Tile 4 (256 to 320) in a 150-pixel view at 0 sets
    // the bar to 170.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + kTileHeight > bar->value() + viewport()->height())
        bar->setValue(top + kTileHeight - viewport()->height());
}

void ServerTileGrid::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    // The range is the content height minus the viewport height, never below 0, so a list that
    // fits cannot scroll.
    bar->setRange(0, qMax(0, tileCount() * kTileHeight - height));
    bar->setPageStep(qMax(1, height));
}

} // namespace mv
