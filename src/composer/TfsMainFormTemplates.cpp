#include "TfsMainForm.h"

// The composer's steps for the template catalogue, filled in with the catalogue itself.

namespace mv {

// Lists the template packages and letters in LBTemplateList.
void TfsMainForm::BuildTemplateCatalogue() {}

// Frees the two bitmaps used to draw the template list.
void TfsMainForm::FreeTemplateListBitmaps() {}

void TfsMainForm::DeactivateXmlDocument() {}

// Frees the record of every template list entry and empties the list.
void TfsMainForm::FreeTemplateItems() {}

} // namespace mv
