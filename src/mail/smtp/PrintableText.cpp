/*
 * Copies the text and overwrites each unsafe UTF-16 unit with U+FFFD, so the result has the same
 * length as the input.
 */
#include "mail/smtp/PrintableText.h"

namespace mv {

namespace {

bool isUnsafe(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString printableText(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        if (isUnsafe(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace mv
