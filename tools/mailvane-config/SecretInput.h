#pragma once

#include <QString>

namespace mv {

// One line of standard input without its line end. On a terminal the prompt goes to standard
// error and the typed text is not echoed. The buffers the line passed through are wiped; the
// text returned is the caller's to wipe.
QString readSecretLine(const QString& prompt);

} // namespace mv
