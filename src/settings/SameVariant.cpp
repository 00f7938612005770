/*
 * Compares two settings values so the store can tell whether writing one would change anything.
 */
#include "settings/SameVariant.h"

namespace mv {

bool sameVariant(const Variant& a, const Variant& b)
{
    if (a.isEmpty())
        return b.isEmpty();
    if (a.isNull())
        return b.isNull();
    if (a.type() != b.type())
        return false;
    if (!a.isArray())
        return a == b;
    if (a.highBound() != b.highBound())
        return false;
    for (int index = a.lowBound(); index <= a.highBound(); ++index) {
        // Elements are paired by the same index, not position: with a on 1..3 and b on 0..3, a's
        // first element meets b's second; an index outside b's elements means unequal.
        const int inB = index - b.lowBound();
        if (inB < 0 || inB >= b.elements().size())
            return false;
        if (!sameVariant(a.elements()[index - a.lowBound()], b.elements()[inB]))
            return false;
    }
    return true;
}

} // namespace mv
