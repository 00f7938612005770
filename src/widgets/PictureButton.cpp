/*
 * Draws a tool button entirely by hand. paintEvent first asks the style for a tool-button panel
 * matching state(), then draws the picture and optional caption centred over it. state() is
 * derived from the enabled flag plus m_hot and m_pressed, which the enter, leave, press and
 * release overrides maintain. Changes to the caption, ShowCaption and the tooltip go through
 * nameForScreenReaders. A GroupIndex above 0 makes the button checkable: toggled drives
 * releaseGroupSiblings, and nextCheckState keeps a down button down unless AllowAllUp is set.
 */
#include "widgets/PictureButton.h"

#include "widgets/Bitmap32Data.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace mv {

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    // A speed button never takes the keyboard focus away from the editor or the fields.
    setFocusPolicy(Qt::NoFocus);
    // Every change of checked state, whether from a click or from setChecked, reaches
    // releaseGroupSiblings.
    connect(this, &QAbstractButton::toggled, this, &PictureButton::releaseGroupSiblings);
}

void PictureButton::setBM32(const QImage& picture)
{
    // A null image stays null rather than being converted.
    m_picture =
        picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // sizeHint depends on the picture size, so the layout must ask again.
    updateGeometry();
    update();
}

QByteArray PictureButton::bm32Data() const
{
    return encodeBitmap32Data(m_picture);
}

bool PictureButton::setBM32Data(const QByteArray& data)
{
    const QImage picture = decodeBitmap32Data(data);
    // Width 0 and height 0 is the valid form of "no picture".
    if (picture.isNull() && data != encodeBitmap32Data(QImage()))
        return false;
    // Reached for a valid picture or for the encoding of an empty one, which clears the picture.
    setBM32(picture);
    return true;
}

void PictureButton::setShowCaption(bool show)
{
    m_showCaption = show;
    nameForScreenReaders();
    updateGeometry();
    update();
}

void PictureButton::setCaptionEx(const QString& caption)
{
    m_captionEx = caption;
    nameForScreenReaders();
    updateGeometry();
    update();
}

bool PictureButton::event(QEvent* event)
{
    // The tooltip feeds the accessible name and description, so both are refreshed whenever it
    // changes.
    if (event->type() == QEvent::ToolTipChange)
        nameForScreenReaders();
    return QToolButton::event(event);
}

// A screen reader reads the button's text, else its caption, else (the picture being its only
// label) its hint, which also serves as its description. A name or description set from outside
// is kept.
void PictureButton::nameForScreenReaders()
{
    const bool captioned = m_showCaption && !m_captionEx.isEmpty();
    // Example: text "Send" gives an empty name; no text, caption shown as "Reply" gives "Reply";
    // no text and no caption gives the tooltip.
    const QString name = !text().isEmpty() ? QString() : captioned ? m_captionEx : toolTip();
    // The name is replaced only while it still equals the one this button last set; a name set
    // from elsewhere differs and is left untouched.
    if (accessibleName() == m_givenName) {
        setAccessibleName(name);
        m_givenName = name;
    }
    const QString description = captioned ? QString() : toolTip();
    if (accessibleDescription() == m_givenDescription) {
        setAccessibleDescription(description);
        m_givenDescription = description;
    }
}

void PictureButton::setSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometry();
    update();
}

void PictureButton::setGroupIndex(int groupIndex)
{
    m_groupIndex = groupIndex;
    // Index 0 or below leaves the button as a plain, non-toggling one.
    setCheckable(groupIndex > 0);
}

PictureButton::State PictureButton::state() const
{
    // Disabled overrides pressed, and pressed overrides hot.
    if (!isEnabled())
        return State::Disabled;
    if (m_pressed)
        return State::Pressed;
    if (m_hot)
        return State::Hot;
    return State::Normal;
}

QSize PictureButton::pictureSize() const
{
    return m_picture.deviceIndependentSize().toSize();
}

QSize PictureButton::sizeHint() const
{
    // Example: 16 x 16 picture, 40-pixel caption, spacing 4, font height 15 gives (16 + 4 + 40 +
    // 8) x (max(16, 15) + 8) = 68 x 24.
    const int margin = 8;
    int width = pictureSize().width();
    int height = pictureSize().height();
    if (m_showCaption) {
        const QFontMetrics metrics(font());
        width += m_spacing + metrics.horizontalAdvance(m_captionEx);
        height = qMax(height, metrics.height());
    }
    return {width + margin, height + margin};
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    paintPictureAndCaption(painter);
}

void PictureButton::paintBackground(QPainter& painter) const
{
    QStyleOptionToolButton option;
    option.initFrom(this);
    // Assigning rather than or-ing discards the hover and enabled flags set by initFrom, so the
    // switch below sets them from state() alone.
    option.state = QStyle::State_AutoRaise;
    option.subControls = QStyle::SC_ToolButton;
    option.activeSubControls = QStyle::SC_None;
    option.features = QStyleOptionToolButton::None;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    option.arrowType = Qt::NoArrow;
    // A down toggle gets the style's sunken "on" panel whatever its hover state.
    if (isChecked())
        option.state |= QStyle::State_On;
    switch (state()) {
    case State::Disabled:
        break;
    case State::Normal:
        option.state |= QStyle::State_Enabled;
        break;
    case State::Hot:
        option.state |= QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Raised;
        break;
    case State::Pressed:
        option.state |= QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken;
        option.activeSubControls = QStyle::SC_ToolButton;
        break;
    }
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}

void PictureButton::paintPictureAndCaption(QPainter& painter) const
{
    // Without a picture only the background is drawn, even when a caption is set.
    if (m_picture.isNull())
        return;
    const QFontMetrics metrics(font());
    const QSize picture = pictureSize();
    const int captionWidth = metrics.horizontalAdvance(m_captionEx);
    const int contentWidth = picture.width() + (m_showCaption ? m_spacing + captionWidth : 0);
    // Integer halves: a button 68 wide with content 60 wide gives x = 34 - 30 = 4.
    int x = width() / 2 - contentWidth / 2;
    int y = height() / 2 - picture.height() / 2;
    // The caption is centred on its own font height, independently of the picture's height.
    int captionY = height() / 2 - metrics.height() / 2;
    int opacity = 255;
    const State current = state();
    if (current == State::Pressed) {
        // Both picture and caption shift one pixel right and down while pressed.
        ++x;
        ++y;
        ++captionY;
    } else if (current == State::Disabled) {
        opacity = kDisabledOpacity;
    }
    // The reduced opacity applies only to the picture; opacity is back to 1 before the caption is
    // drawn.
    painter.setOpacity(opacity / 255.0);
    painter.drawImage(QPoint(x, y), m_picture);
    painter.setOpacity(1.0);
    if (m_showCaption) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QPoint(x + m_spacing + picture.width(), captionY + metrics.ascent()),
                         m_captionEx);
    }
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    m_hot = true;
    update();
}

void PictureButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    m_hot = false;
    update();
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    // Set for any mouse button and cleared on any release, so state() reads Pressed in between.
    m_pressed = true;
    update();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    m_pressed = false;
    update();
}

void PictureButton::nextCheckState()
{
    // In a group without AllowAllUp the down button stays down until another one goes down.
    if (isChecked() && m_groupIndex > 0 && !m_allowAllUp)
        return;
    // Otherwise the base class flips the checked state.
    QToolButton::nextCheckState();
}

void PictureButton::releaseGroupSiblings(bool down)
{
    // Only a button going down in a group releases others; a parentless button has no siblings.
    if (!down || m_groupIndex <= 0 || !parentWidget())
        return;
    const auto siblings =
        parentWidget()->findChildren<PictureButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (PictureButton* sibling : siblings) {
        if (sibling != this && sibling->m_groupIndex == m_groupIndex)
            sibling->setChecked(false);
    }
}

} // namespace mv
