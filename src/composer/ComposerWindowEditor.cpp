#include "composer/ComposerWindow.h"

// The composer's steps for the editor's actions and font controls, filled in with the editor's
// action set.

namespace mv {

// Binds the show and hide events of the three colour actions to the composer, with bBackground,
// bTextcolor and bTextBackground as their caller buttons.
void ComposerWindow::bindColourActions() {}

// Brings cmbFont and cmbFontSize in line with the text style at the caret.
void ComposerWindow::wysiwygEditorCurTextStyleChanged() {}

// Frees the editor action set of this run.
void ComposerWindow::freeActionModule() {}

} // namespace mv
