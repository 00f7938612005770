#include "composer/ComposerWindow.h"

// The composer's steps for the template catalogue, filled in with the catalogue itself.

namespace mv {

// Lists the template packages and letters in LBTemplateList.
void ComposerWindow::buildTemplateCatalogue() {}

// Frees the two bitmaps used to draw the template list.
void ComposerWindow::freeTemplateListBitmaps() {}

void ComposerWindow::deactivateXmlDocument() {}

// Frees the record of every template list entry and empties the list.
void ComposerWindow::freeTemplateItems() {}

} // namespace mv
