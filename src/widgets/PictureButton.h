#pragma once

#include <QImage>
#include <QToolButton>

namespace mv {

// A flat tool button that paints a 32-bit picture with per-pixel alpha over the style's
// tool-button background, optionally followed by a caption. Hot, pressed and disabled looks are
// its own: the picture moves one pixel right and down while a mouse button is held on it, and a
// disabled button shows the picture at 170 of 255 opacity. The toggle state ("down") is the
// checked state of the button; a down toggle has the style's sunken "on" background, so that the
// user can tell a shown panel's button from a hidden one's.
//
// The picture is placed by its logical size: a picture made for a device pixel ratio above 1
// (see toolPicture) is drawn at full resolution in the same place as a plain one.
//
// The button may take its checked state from a QAction (setDefaultAction); it then shows neither
// the action's text nor its icon, only its own picture and CaptionEx.
//
// Toggle groups: a GroupIndex above 0 makes the button a toggle; buttons of the same parent with
// the same GroupIndex release each other, and a down button can be released by a click only when
// AllowAllUp is set.
class PictureButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool ShowCaption READ showCaption WRITE setShowCaption)
    Q_PROPERTY(QString CaptionEx READ captionEx WRITE setCaptionEx)
    Q_PROPERTY(int Spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(int GroupIndex READ groupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ allowAllUp WRITE setAllowAllUp)

  public:
    // Numbered like the tool-bar button states of desktop themes.
    enum class State
    {
        Normal = 2,
        Hot = 3,
        Pressed = 4,
        Disabled = 5
    };
    Q_ENUM(State)

    static constexpr int kDisabledOpacity = 170;
    static constexpr int kDefaultSpacing = 4;

    explicit PictureButton(QWidget* parent = nullptr);

    // The picture, held as premultiplied ARGB with its device pixel ratio; setting it copies the
    // image and repaints.
    const QImage& picture() const { return m_picture; }
    void setBM32(const QImage& picture);

    // The picture in its stored "Data" form (see Bitmap32Data.h). setBM32Data leaves the picture
    // unchanged and returns false when the data is malformed.
    QByteArray bm32Data() const;
    bool setBM32Data(const QByteArray& data);

    bool showCaption() const { return m_showCaption; }
    void setShowCaption(bool show);
    QString captionEx() const { return m_captionEx; }
    void setCaptionEx(const QString& caption);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int groupIndex);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool allowAllUp) { m_allowAllUp = allowAllUp; }

    State state() const;

    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override;

  private:
    QSize pictureSize() const;
    void paintBackground(QPainter& painter) const;
    void paintPictureAndCaption(QPainter& painter) const;
    void releaseGroupSiblings(bool down);
    void nameForScreenReaders();

    QImage m_picture;
    bool m_showCaption = false;
    QString m_captionEx;
    int m_spacing = kDefaultSpacing;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_pressed = false;
    bool m_hot = false;
    // The accessible name and description this button gave itself.
    QString m_givenName;
    QString m_givenDescription;
};

} // namespace mv
