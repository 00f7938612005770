#include "composer/ComposerWindow.h"
#include "composer/MinimizeHostWindow.h"
#include "plugin/splash/SplashWindow.h"
#include "widgets/PictureButton.h"

#include <QFrame>
#include <QTextEdit>
#include <QTextFrame>

namespace mv {

void ComposerWindow::bViewPhotosClick()
{
    Panel10->setVisible(bViewPhotos->isChecked());
    mb2->setChecked(bViewPhotos->isChecked());
}

void ComposerWindow::bViewTemplatesClick()
{
    Panel11->setVisible(bViewTemplates->isChecked());
    mb1->setChecked(bViewTemplates->isChecked());
}

// The menu item is checkable, so the menu has already inverted its check when this runs.
void ComposerWindow::mb1Click()
{
    bViewTemplates->setChecked(mb1->isChecked());
    bViewTemplatesClick();
}

void ComposerWindow::mb2Click()
{
    bViewPhotos->setChecked(mb2->isChecked());
    bViewPhotosClick();
}

void ComposerWindow::exit1Click()
{
    close();
}

void ComposerWindow::sendMailvane1Click()
{
    bSendClick(bSend);
}

void ComposerWindow::aboutMailvane1Click()
{
    showAboutBox();
}

bool ComposerWindow::formKeyDown(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void ComposerWindow::forwardMinimize()
{
    MinimizeHostWindow(HostWindow);
}

void ComposerWindow::resetEditorPage()
{
    QTextDocument* document = WYSIWYGEditor->document();
    QTextFrameFormat page = document->rootFrame()->frameFormat();
    page.setMargin(5);
    page.clearBackground();
    document->rootFrame()->setFrameFormat(page);
}

} // namespace mv
