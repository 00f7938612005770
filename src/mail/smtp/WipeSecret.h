#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// Overwrites a secret's bytes before its buffer is released, so that a password does not linger
// in freed memory (or in a core file), then empties the object. Only a buffer this object holds
// alone is overwritten: one it shares with another copy (Qt's implicit sharing) still belongs to
// that copy, so it is only released here.
void wipeSecret(QByteArray& bytes);
void wipeSecret(QString& text);

} // namespace mv
