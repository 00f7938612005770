#include "mail/mime/IsPlausibleAddress.h"

namespace mv {

bool isPlausibleAddress(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    const qsizetype close = text.indexOf(QLatin1Char('>'));
    if (open < 0 && close < 0)
        return !text.contains(QLatin1Char(' '));
    if (open < 0 || close < 0)
        return false;
    if (close < open)
        return false;
    return !text.mid(open + 1, close - open - 1).contains(QLatin1Char(' '));
}

} // namespace mv
