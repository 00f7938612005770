#pragma once

#include "platform/Result.h"

#include <QString>

namespace mv {

// The "Blank" design: a page that holds only the photo block, each photo one after the other.
inline constexpr char kBlankDesignFileName[] = "empty.htm";

// Writes "empty.htm" into folder (replacing an earlier one): eleven lines, each ended by CR LF.
// Returns its path.
Result<QString> writeBlankDesign(const QString& folder);

} // namespace mv
