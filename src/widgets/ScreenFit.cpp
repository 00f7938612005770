#include "widgets/ScreenFit.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace mv {

namespace {

class ScreenFitWatch : public QObject
{
  public:
    explicit ScreenFitWatch(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_fitting)
            return false;
        // The Show event comes before the dialog places itself, so a window made smaller here is
        // still centred within the screen. Once the content scrolls, the user may size the
        // window at will; the content's own changes of size still count.
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
            fit();
        else if (event->type() == QEvent::Resize && m_window->isVisible() &&
                 (watched != m_window || !m_area))
            fit();
        return false;
    }

  private:
    // The room for the window itself: the screen's free area less the window manager's frame.
    QRect room() const
    {
        const QRect free = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        return free.marginsRemoved(margins);
    }

    void fit()
    {
        m_fitting = true;
        const QRect space = room();
        if (m_area) {
            // The content's own size, with a scroll bar only in a direction that lacks room
            // (which takes room from the other direction). A direction that has room never
            // scrolls, and the window keeps that room.
            const QSize content = m_area->widget()->sizeHint();
            const int bar = m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            bool down = content.height() > space.height();
            const bool across = content.width() + (down ? bar : 0) > space.width();
            down = down || (across && content.height() + bar > space.height());
            const QSize wanted =
                QSize(content.width() + (down ? bar : 0), content.height() + (across ? bar : 0))
                    .boundedTo(space.size());
            m_area->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
            m_area->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
            m_window->setMinimumSize(across ? 0 : wanted.width(), down ? 0 : wanted.height());
            if (wanted != m_window->size())
                m_window->resize(wanted);
        } else if (m_window->width() > space.width() || m_window->height() > space.height()) {
            const QSize wanted = m_window->size().boundedTo(space.size());
            const QSize least = m_window->minimumSize().expandedTo(m_window->minimumSizeHint());
            const bool fixed =
                m_window->layout() && m_window->layout()->sizeConstraint() == QLayout::SetFixedSize;
            if ((fixed || least.width() > wanted.width() || least.height() > wanted.height()) &&
                scrollContent()) {
                m_fitting = false;
                fit();
                return;
            }
            m_window->resize(wanted);
        }
        if (m_window->isVisible())
            moveIntoRoom();
        m_fitting = false;
    }

    void moveIntoRoom()
    {
        const QRect free = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        QPoint corner = frame.topLeft();
        corner.setX(qMax(free.left(), qMin(corner.x(), free.right() + 1 - frame.width())));
        corner.setY(qMax(free.top(), qMin(corner.y(), free.bottom() + 1 - frame.height())));
        if (corner != frame.topLeft())
            m_window->move(corner);
    }

    // Moves the window's layout, with its controls, into a scroll area that becomes the window's
    // only content. False for a window without a layout of its own.
    bool scrollContent()
    {
        QLayout* layout = m_window->layout();
        if (!layout || qobject_cast<QScrollArea*>(m_window))
            return false;
        // A fixed-size layout fixed the window's size; from now on it fixes the content's.
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("ScreenFitContent"));
        content->setLayout(layout);
        m_area = new QScrollArea(m_window);
        m_area->setObjectName(QStringLiteral("ScreenFitArea"));
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->setWidgetResizable(true);
        m_area->setWidget(content);
        auto* column = new QVBoxLayout(m_window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_area);
        // The content changes its size when an area unfolds or folds up.
        content->installEventFilter(this);
        return true;
    }

    QWidget* m_window;
    QPointer<QScrollArea> m_area;
    bool m_fitting = false;
};

} // namespace

void keepOnScreen(QWidget* window)
{
    new ScreenFitWatch(window);
}

} // namespace mv
