/*
 * Judges one recipient token by blanks alone, looking only between the address brackets when
 * findAddressBrackets finds a pair.
 */
#include "mail/mime/IsPlausibleAddress.h"

#include "mail/mime/AddressField.h"

namespace mv {

bool isPlausibleAddress(const QString& text)
{
    const AddressBrackets brackets = findAddressBrackets(text);
    if (brackets.stray)
        return false;
    if (!brackets.found())
        return !text.contains(QLatin1Char(' '));
    return !text.mid(brackets.open + 1, brackets.close - brackets.open - 1)
                .contains(QLatin1Char(' '));
}

} // namespace mv
