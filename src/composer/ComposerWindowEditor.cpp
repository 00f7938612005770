#include "composer/ComposerWindow.h"

// The editor's actions (bound to the format bar's buttons by role, see FormatBar::Button), its
// font controls and its event handlers. These steps are called from the composer's creation and
// destruction; their work comes with the editor's action set, and until then they have nothing
// to do.

namespace mv {

// Creation of the controls: the editor's actions, each bound to its format bar button
// (m_formatBar->button(...)) and to the editor's context menu.
void ComposerWindow::createEditorActions() {}

// Creation: the three colour actions with bBackground, bTextcolor and bTextBackground as their
// caller buttons.
void ComposerWindow::bindColourActions() {}

// Brings the font lists (m_formatBar->fontList(), fontSizeList()) in line with the text style at
// the caret; also run whenever the caret's style changes.
void ComposerWindow::syncFontControls() {}

// Destruction: frees the editor's action set.
void ComposerWindow::releaseEditorActions() {}

} // namespace mv
