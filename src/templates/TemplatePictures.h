#pragma once

#include <QImage>

namespace mv {

// The pictures of the template list. Black (0, 0, 0) is their transparent colour: the list
// draws them without their black pixels, so the cards show with rounded corners.
//
// Each is drawn for a device pixel ratio (QT_SCALE_FACTOR, high-density screens): it then holds
// that many times the pixels and carries the ratio, so that painted at its logical size it stays
// sharp; the outline is as many pixels wide.

// 80 x 60: a white card with a grey outline and rounded corners, filling the picture; drawn for
// a package without a preview of its own.
QImage drawBlankPlaceholder(qreal devicePixelRatio = 1);

// The blank placeholder with "No Preview", "IncrediMail" and "Template" in grey, one line below
// the other, centred; drawn for every letter. Draws text: needs a QGuiApplication.
QImage drawLetterPlaceholder(qreal devicePixelRatio = 1);

// The "Blank" entry's preview: 80 x 60, a smaller white card (5, 5)-(75, 55) on black.
QImage drawBlankEntryPreview(qreal devicePixelRatio = 1);

} // namespace mv
