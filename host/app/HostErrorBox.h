#pragma once

#include <QString>

namespace mv {

// Shows an error the plug-in reported in a modal error box, the stack trace under "Details".
void showHostErrorBox(const QString& summary, const QString& details);

} // namespace mv
