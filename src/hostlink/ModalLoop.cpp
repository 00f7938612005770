#include "hostlink/ModalLoop.h"

#include "hostlink/ExceptionReport.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace mv {

namespace {

// Ends the loop when the window closes or hides (a hidden modal window can no longer be closed by
// the user, so waiting on would hang the host).
class LoopEnder : public QObject
{
  public:
    LoopEnder(QWidget* window, QEventLoop* loop) : m_loop(loop)
    {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            m_loop->exit();
        return false;
    }

  private:
    QEventLoop* m_loop;
};

} // namespace

void runModal(QWidget* window)
{
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    QEventLoop loop;
    LoopEnder ender(window, &loop);
    while (guard && guard->isVisible()) {
        try {
            loop.exec(QEventLoop::DialogExec);
        } catch (...) {
            reportException(guard, std::current_exception());
        }
    }
}

} // namespace mv
