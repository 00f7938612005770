#pragma once

#include <QString>

namespace mv {

// Replaces every "%NAME%" whose NAME is set in the environment by its value; references to
// unset variables stay as they are. The result ends at its first NUL character.
QString expandEnvironmentText(const QString& text);

} // namespace mv
