/*
 * Zeroes a QByteArray's or QString's buffer with explicit_bzero when no other copy shares it, then
 * empties the object.
 */
#include "mail/smtp/WipeSecret.h"

#include <cstring>

namespace mv {

void wipeSecret(QByteArray& bytes)
{
    if (bytes.isDetached() && !bytes.isEmpty())
        explicit_bzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

void wipeSecret(QString& text)
{
    if (text.isDetached() && !text.isEmpty())
        explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

} // namespace mv
