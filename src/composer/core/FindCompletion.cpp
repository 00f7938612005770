/*
 * Finds the history entry that completes typed text by a linear scan from index 1 with a prefix
 * test. Only ASCII A to Z are folded, so "É" and "é" do not match.
 */
#include "composer/core/FindCompletion.h"

namespace mv {

namespace {

char16_t foldAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u - u'A' + u'a') : u;
}

bool beginsWith(const QString& entry, const QString& typed)
{
    if (entry.size() < typed.size())
        return false;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (foldAsciiLetter(entry.at(i)) != foldAsciiLetter(typed.at(i)))
            return false;
    }
    return true;
}

} // namespace

// An empty typed matches any entry, so it returns 1 when the list has at least two entries.
qsizetype findCompletion(const QStringList& entries, const QString& typed)
{
    for (qsizetype i = 1; i < entries.size(); ++i) {
        if (beginsWith(entries.at(i), typed))
            return i;
    }
    return -1;
}

} // namespace mv
