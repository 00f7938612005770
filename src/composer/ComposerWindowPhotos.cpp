#include "composer/ComposerWindow.h"

#include <QDialog>

// The photo strip with its thumbnail cache, placing photo files in the editor, the resize dialog
// and the message size estimate. These steps are called from the composer's creation, first
// activation and destruction and from the strip; their work comes with the strip, the dialog
// and the estimate, and until then they have nothing to do.

namespace mv {

// Creation: the empty thumbnail cache of the strip.
void ComposerWindow::createThumbnailCache() {}

// Destruction: frees the cached thumbnails.
void ComposerWindow::releaseThumbnailCache() {}

// Paints one cell of the strip (m_photoStrip's drawCell): the thumbnail of host item `row`.
void ComposerWindow::drawPhotoCell(QPainter*, int, int, const QRect&, PhotoGrid::CellState) {}

// The one routine that places a photo file in the editor and records it in m_placedFiles and
// m_placedItemIds (hostItemId -1: not from the host).
void ComposerWindow::insertPhotoFile(const QString&, int) {}

// First activation: creates m_resizeDialog for the photos selected in the host
// (m_selectedHostItems).
void ComposerWindow::prepareResizeForSelectedPhotos() {}

// First activation: shows m_resizeDialog modally when there is one; the dialog places the photos
// itself.
void ComposerWindow::runResizeDialog() {}

void ComposerWindow::releaseResizeDialog()
{
    delete m_resizeDialog;
    m_resizeDialog = nullptr;
}

// Shows the size of the placed files in the status bar (m_messageSizeLabel).
void ComposerWindow::updateMessageSize() {}

} // namespace mv
