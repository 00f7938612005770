/*
 * Moves a case-insensitive match to the top, or inserts the text there and trims the list to
 * kHistoryLimit.
 */
#include "composer/core/RememberEntry.h"

#include <algorithm>

namespace mv {

void rememberEntry(QStringList& entries, const QString& text)
{
    if (text.isEmpty())
        return;
    const auto match = std::find_if(entries.cbegin(), entries.cend(), [&](const QString& entry) {
        return entry.compare(text, Qt::CaseInsensitive) == 0;
    });
    // Example: "bob" over a list holding "Bob" moves "Bob" to index 0 and keeps the size; a new
    // text in a 40-entry list makes 41, and the last is dropped.
    if (match != entries.cend()) {
        entries.move(match - entries.cbegin(), 0);
        return;
    }
    entries.prepend(text);
    while (entries.size() > kHistoryLimit)
        entries.removeLast();
}

} // namespace mv
