/*
 * Menu, toolbar and key handlers of the composer window. Each view button and its menu item copy
 * their check state to each other, and the button handler shows or hides the matching panel. The
 * other handlers pass on to the window's own actions.
 */
#include "MinimizeHostWindow.h"
#include "SplashWindow.h"
#include "TAMSpeedButton.h"
#include "TfsMainForm.h"

#include <QFrame>
#include <QTextEdit>
#include <QTextFrame>

namespace mv {

void TfsMainForm::bViewPhotosClick()
{
    Panel10->setVisible(bViewPhotos->isChecked());
    mb2->setChecked(bViewPhotos->isChecked());
}

void TfsMainForm::bViewTemplatesClick()
{
    Panel11->setVisible(bViewTemplates->isChecked());
    mb1->setChecked(bViewTemplates->isChecked());
}

// The menu item is checkable, so the menu has already inverted its check when this runs.
void TfsMainForm::mb1Click()
{
    bViewTemplates->setChecked(mb1->isChecked());
    bViewTemplatesClick();
}

void TfsMainForm::mb2Click()
{
    bViewPhotos->setChecked(mb2->isChecked());
    bViewPhotosClick();
}

void TfsMainForm::Exit1Click()
{
    close();
}

void TfsMainForm::SendMailvane1Click()
{
    bSendClick(bSend);
}

void TfsMainForm::AboutMailvane1Click()
{
    ShowAboutBox();
}

// Returns whether the key was used, so only Escape is consumed, and it closes the window; any
// other key is left for the caller.
bool TfsMainForm::FormKeyDown(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TfsMainForm::ForwardMinimize()
{
    MinimizeHostWindow(HostWindow);
}

// Reads the root frame's format, changes only the margin (5) and the background, and writes it
// back so the frame's other settings stay.
void TfsMainForm::ResetEditorPage()
{
    QTextDocument* document = WYSIWYGEditor->document();
    QTextFrameFormat page = document->rootFrame()->frameFormat();
    page.setMargin(5);
    page.clearBackground();
    document->rootFrame()->setFrameFormat(page);
}

} // namespace mv
