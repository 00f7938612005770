#pragma once

#include <QStringView>

namespace mv {

// One named character reference of HTML ("&eacute;" is U+00E9; a few name two characters).
struct HtmlEntity
{
    const char* name; // without "&" and ";"
    char32_t first;
    char32_t second;        // 0 when the reference names one character
    bool semicolonOptional; // one of the older names that browsers also take without ";"
};

// The named reference, from the whole list of HTML (2125 names, the letter case counts);
// nullptr when there is none of that name.
const HtmlEntity* findHtmlEntity(QStringView name);

// The longest name of the list.
inline constexpr qsizetype kMaxHtmlEntityName = 31;

} // namespace mv
