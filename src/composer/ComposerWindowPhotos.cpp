#include "composer/ComposerWindow.h"

#include <QDialog>

// The composer's steps for the photo strip, the resize dialog and the message size estimate.
// The strip's cache, the dialog and the estimate come with their own parts; until then these
// steps have nothing to do.

namespace mv {

void ComposerWindow::createThumbnailCache() {}

void ComposerWindow::freeThumbnailCache() {}

// Creates ResizeDialog for the photos selected in the host.
void ComposerWindow::prepareSelectedPhotosResize() {}

// Shows ResizeDialog modally when there is one; the dialog places the photos itself.
void ComposerWindow::runResizeDialog() {}

void ComposerWindow::freeResizeDialog()
{
    delete ResizeDialog;
    ResizeDialog = nullptr;
}

// Shows the size of the placed files in the status bar.
void ComposerWindow::recalculateMessageSize() {}

} // namespace mv
