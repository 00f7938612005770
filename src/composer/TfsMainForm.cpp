/*
 * Sets up the composer window: the constructor names it and runs the creation steps (menu and
 * size), the destructor runs the destruction steps, and each reports an exception instead of
 * letting it escape. The first activation of the window closes the splash window, and Escape
 * closes the window.
 */
#include "TfsMainForm.h"

#include "SplashWindow.h"

#include <QKeyEvent>
#include <QMenuBar>

namespace mv {

TfsMainForm::TfsMainForm(QWidget* parent) : GuardedEvents<QMainWindow>(parent)
{
    setObjectName(QStringLiteral("fsMainForm"));
    setWindowTitle(QStringLiteral("Mailvane"));
    // An error in the creation steps is reported like any handler's, and the window still
    // exists, so the run goes on and the destruction steps run too.
    try {
        FormCreate();
    } catch (...) {
        ReportException(this, std::current_exception());
    }
}

TfsMainForm::~TfsMainForm()
{
    try {
        FormDestroy();
    } catch (...) {
        ReportException(this, std::current_exception());
    }
}

void TfsMainForm::FormCreate()
{
    setupMenus();
    // The menu bar's height is added so that it does not take room from the 727 by 417 area below
    // it.
    resize(727, 417 + menuBar()->sizeHint().height());
}

void TfsMainForm::FormDestroy() {}

void TfsMainForm::setupMenus()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    QAction* about = help->addAction(QStringLiteral("About Mailvane"));
    about->setObjectName(QStringLiteral("AboutMailvane1"));
    connect(about, &QAction::triggered, this, [] { ShowAboutBox(); });
}

void TfsMainForm::SetPhotoRowCount(int count)
{
    photoRowCount_ = count;
}

bool TfsMainForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && FirstActivationPending) {
        // Cleared before FormActivate runs, so a later activation never runs it again.
        FirstActivationPending = false;
        FormActivate();
    }
    // Every event, the first activation included, still goes on to the base handling.
    return GuardedEvents<QMainWindow>::event(e);
}

void TfsMainForm::FormActivate()
{
    DestroySplashWindow();
}

void TfsMainForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Keys other than Escape keep QMainWindow's handling.
    QMainWindow::keyPressEvent(e);
}

} // namespace mv
