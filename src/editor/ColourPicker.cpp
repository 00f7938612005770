/*
 * A popup palette: a button for no colour, an 8-column grid of 40 swatches, and a button that
 * opens the full colour dialog. A swatch emits colourChosen with its colour, and the no-colour
 * button emits an invalid QColor. Every path ends in finish, which emits closed once and schedules
 * deletion, so a picker is used for one choice only. While chooseMore runs its dialog, m_inDialog
 * keeps the hide it causes from finishing the picker early.
 */
#include "editor/ColourPicker.h"

#include "editor/EditorDialogs.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

constexpr int kSwatchSize = 18;
constexpr int kColumns = 8;

// The classic palette of office editors: greys, strong colours, then lighter and darker rows.
constexpr QRgb kSwatches[] = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xff6600, 0x808000, 0x008000, 0x008080, 0x0000ff, 0x666699, 0x808080,
    0xff0000, 0xff9900, 0x99cc00, 0x339966, 0x33cccc, 0x3366ff, 0x800080, 0x969696,
    0xff00ff, 0xffcc00, 0xffff00, 0x00ff00, 0x00ffff, 0x00ccff, 0x993366, 0xc0c0c0,
    0xff99cc, 0xffcc99, 0xffff99, 0xccffcc, 0xccffff, 0x99ccff, 0xcc99ff, 0xffffff,
};

QIcon swatchIcon(const QColor& colour)
{
    // The icon is 4 pixels smaller than the swatch, with a grey outline. adjusted(0, 0, -1, -1)
    // keeps the rectangle's right and bottom edges inside the pixmap.
    QPixmap picture(kSwatchSize - 4, kSwatchSize - 4);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

} // namespace

ColourPicker::ColourPicker(const QString& noneCaption, const QColor& current, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_current(current)
{
    setObjectName(QStringLiteral("ColorPicker"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* none = new QPushButton(noneCaption, this);
    none->setObjectName(QStringLiteral("bNoColor"));
    none->setFlat(true);
    connect(none, &QPushButton::clicked, this, [this] { choose(QColor()); });
    layout->addWidget(none);

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    const QList<QColor> colours = swatchColours();
    for (int i = 0; i < colours.size(); ++i) {
        const QColor colour = colours[i];
        auto* swatch = new QToolButton(this);
        // The name drops the "#" of the hex name, e.g. "Swatch_ff6600".
        swatch->setObjectName(QStringLiteral("Swatch_") + colour.name().mid(1));
        swatch->setAutoRaise(true);
        swatch->setIcon(swatchIcon(colour));
        swatch->setFixedSize(kSwatchSize + 2, kSwatchSize + 2);
        swatch->setToolTip(colour.name());
        swatch->setCheckable(true);
        swatch->setChecked(colour == current);
        connect(swatch, &QToolButton::clicked, this, [this, colour] { choose(colour); });
        // Row i / 8 and column i % 8, e.g. index 13 goes to row 1, column 5.
        grid->addWidget(swatch, i / kColumns, i % kColumns);
    }
    layout->addLayout(grid);

    auto* more = new QPushButton(tr("&More Colors..."), this);
    more->setObjectName(QStringLiteral("bMoreColors"));
    more->setFlat(true);
    connect(more, &QPushButton::clicked, this, &ColourPicker::chooseMore);
    layout->addWidget(more);
}

QList<QColor> ColourPicker::swatchColours()
{
    QList<QColor> colours;
    for (QRgb rgb : kSwatches)
        colours.append(QColor::fromRgb(rgb));
    return colours;
}

void ColourPicker::popUp(const QPoint& globalPosition)
{
    adjustSize();
    QPoint at = globalPosition;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPosition)) {
        const QRect available = screen->availableGeometry();
        // Shifts the popup so it stays on the screen, e.g. x 1800 with a right edge of 1919 and
        // width 200 becomes 1719.
        at.setX(std::clamp(at.x(), available.left(), available.right() - width()));
        at.setY(std::clamp(at.y(), available.top(), available.bottom() - height()));
    }
    move(at);
    show();
}

void ColourPicker::choose(const QColor& colour)
{
    emit colourChosen(colour);
    finish();
}

void ColourPicker::chooseMore()
{
    // The picker stays "open" while the colour dialog that replaces it runs.
    m_inDialog = true;
    hide();
    // Emits nothing when askColour returns no colour, and the picker finishes either way.
    const std::optional<QColor> colour = askColour(parentWidget(), m_current);
    m_inDialog = false;
    if (colour)
        emit colourChosen(*colour);
    finish();
}

void ColourPicker::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // A Qt::Popup hides when the user clicks outside it, so this is how a dismissed picker
    // finishes.
    if (!m_inDialog)
        finish();
}

void ColourPicker::finish()
{
    // close() below hides the frame, and hideEvent calls finish again. The flag, set before close,
    // turns that second call away so closed is emitted only once.
    if (m_finished)
        return;
    m_finished = true;
    emit closed();
    close();
    deleteLater();
}

} // namespace mv
