#include "composer/ComposerWindow.h"

// The template catalogue in the template list and applying a chosen template. These steps are
// called from the composer's creation and destruction and from the list; their work comes with
// the catalogue, and until then they have nothing to do.

namespace mv {

// Creation: lists the template packages and letters in m_templateList.
void ComposerWindow::buildTemplateCatalogue() {}

// The user picked entry `index` of m_templateList: rebuilds the message from that design around
// the placed photos (see resetEditorPage).
void ComposerWindow::applyTemplate(int) {}

// Destruction: frees the pictures used to draw the template list.
void ComposerWindow::releaseTemplateListPictures() {}

// Destruction: closes the XML reader of the template and server descriptions.
void ComposerWindow::closeXmlReader() {}

// Destruction: frees the record of every template list entry and empties the list.
void ComposerWindow::releaseTemplateItems() {}

} // namespace mv
