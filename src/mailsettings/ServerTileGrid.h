#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QStringList>

namespace mv {

// The column of server tiles of the mail settings dialog ("ServiceGrid"): one tile per entry of
// the server list, 64 pixels high, each picture drawn centred at its own size on a white cell,
// a vertical scroll bar when they do not fit. A tile whose picture is null stays empty but can
// be chosen like any other.
//
// The chosen tile gets a 2-pixel frame in the highlight colour. At first no tile is chosen, so
// that the first click on any tile, the custom server's included, chooses it. A suggested tile
// (the profile that fits the address being typed) gets a dashed frame and the badge
// "Suggested"; it is only pointed out, never chosen. Up, Down, Home, End, Page Up, Page Down and
// Space move the choice from the keyboard.
class ServerTileGrid : public QAbstractScrollArea
{
    Q_OBJECT

  public:
    static constexpr int kTileWidth = 150;
    static constexpr int kTileHeight = 64;

    explicit ServerTileGrid(QWidget* parent = nullptr);

    // The tiles, in order; toolTips (may be shorter) give each tile's hint. Forgets the choice
    // and the suggestion.
    void setTiles(const QList<QImage>& pictures, const QStringList& toolTips = {});
    int tileCount() const { return int(m_pictures.size()); }
    const QImage& picture(int tile) const { return m_pictures.at(tile); }

    // The chosen tile, -1 for none. setChosenTile does not emit tileChosen.
    int chosenTile() const { return m_chosen; }
    void setChosenTile(int tile);
    // The suggested tile, -1 for none; a suggestion is scrolled into view.
    int suggestedTile() const { return m_suggested; }
    void setSuggestedTile(int tile);

    // A tile's rectangle in the viewport's coordinates (for tests and tool tips).
    QRect tileRect(int tile) const;
    // The tile at a point of the viewport, or -1.
    int tileAt(const QPoint& viewportPoint) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // The user chose another tile (mouse or keyboard).
    void tileChosen(int tile);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void choose(int tile);
    void scrollToTile(int tile);
    void updateScrollBar();
    void paintTile(QPainter& painter, int tile, const QRect& rect) const;
    void paintSuggestion(QPainter& painter, const QRect& rect) const;

    QList<QImage> m_pictures;
    QStringList m_toolTips;
    int m_chosen = -1;
    int m_suggested = -1;
};

} // namespace mv
