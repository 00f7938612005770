#pragma once

#include "platform/Result.h"

#include <QString>

namespace mv {

// The "Blank" design: a page that holds only the photo block, each photo one after the other.
inline constexpr char kBlankDesignFileName[] = "empty.htm";

// The width Blank shows its photos at (its photo block states it as data-mailvane-photo-width),
// in the composer and in mailvane-send alike: the resize dialog's first width, so that a photo
// of the size it offers is shown at its own size, and a larger one ("As is") is sharp on a dense
// screen and, as every design's photo, no wider than a phone's window.
inline constexpr int kBlankPhotoWidth = 640;

// Writes "empty.htm" into folder (replacing an earlier one): eleven lines, each ended by CR LF.
// Returns its path.
Result<QString> writeBlankDesign(const QString& folder);

} // namespace mv
