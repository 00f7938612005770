#pragma once

#include <QStringList>

namespace mv {

// Most entries a field's history list keeps when an entry is added.
constexpr qsizetype kHistoryLimit = 40;

// Makes text the most recent entry of a field's history list (index 0). An entry equal to text
// but for letter case is moved to the top and keeps its own spelling; otherwise text is inserted
// and the oldest entries beyond kHistoryLimit are dropped. An empty text changes nothing. Longer
// lists (read from a file) are cut only here, when an entry is added.
void rememberEntry(QStringList& entries, const QString& text);

} // namespace mv
