#pragma once

#include <QStringList>

namespace mv {

// The entry of a field's history list that completes typed: the first one from index 1 on that
// begins with typed, comparing with the letters A to Z folded to lower case and every other
// character as it is. The top entry (index 0, the most recent) is never offered, and a list of
// fewer than two entries offers nothing. Returns the entry's index, or -1.
qsizetype findCompletion(const QStringList& entries, const QString& typed);

} // namespace mv
