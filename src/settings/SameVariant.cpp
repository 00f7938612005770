#include "settings/SameVariant.h"

namespace mv {

bool SameVariant(const Variant& a, const Variant& b)
{
    if (a.IsEmpty())
        return b.IsEmpty();
    if (a.IsNull())
        return b.IsNull();
    if (a.Type() != b.Type())
        return false;
    if (!a.IsArray())
        return a == b;
    if (a.HighBound() != b.HighBound())
        return false;
    for (int index = a.LowBound(); index <= a.HighBound(); ++index) {
        const int inB = index - b.LowBound();
        if (inB < 0 || inB >= b.Elements().size())
            return false;
        if (!SameVariant(a.Elements()[index - a.LowBound()], b.Elements()[inB]))
            return false;
    }
    return true;
}

} // namespace mv
