#pragma once

#include <QGroupBox>
#include <QPointer>

namespace mv {

// A group box whose title is a control of its own, set into the top line of the frame: a check
// box that switches the box's settings on, or a label that is enabled and disabled by itself.
// The title control keeps its object name and its own state; the box only places it and leaves
// the frame line open behind it. Give the box's layout no top margin of its own: the box adds
// room for the title.
class FrameTitleBox : public QGroupBox
{
    Q_OBJECT

  public:
    explicit FrameTitleBox(QWidget* parent = nullptr);

    // Takes the control as the title (reparented into the box).
    void setTitleWidget(QWidget* title);
    QWidget* titleWidget() const { return m_title; }

    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void placeTitle();

    QPointer<QWidget> m_title;
};

} // namespace mv
