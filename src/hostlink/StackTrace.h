#pragma once

#include <QStringList>

namespace mv {

// The calling thread's stack, one entry per frame, innermost first, with demangled names where
// the symbols allow.
QStringList captureStackTrace(int skipFrames = 0);

// The stack recorded when the most recent exception of this thread was thrown from the plug-in's
// own code; empty when the throw tracker is not linked in or nothing was recorded.
QStringList lastThrowStackTrace();

} // namespace mv
