#pragma once

#include <QString>

namespace mv {

// The "Blank" design: a page that holds only the photo block, each photo one after the other.
inline constexpr char BlankDesignFileName[] = "empty.htm";

// Writes "empty.htm" into folder (replacing an earlier one): eleven lines, each ended by CR LF.
// Returns its path, or an empty text and the reason in *error.
QString writeBlankDesign(const QString& folder, QString* error);

} // namespace mv
