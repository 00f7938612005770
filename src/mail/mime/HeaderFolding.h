#pragma once

#include <QByteArray>

namespace mv {

// Folds one header field (RFC 5322 2.2.3): wherever a line is longer than 78 characters, a
// CR LF is put before the last blank or tab that keeps it within 78. Lines the field already
// breaks are folded on their own. A run without blanks longer than the limit cannot be folded
// and stays long (the hard limit of 998 is far away for the values written here). The field
// is given and returned without its final CR LF.
QByteArray foldHeaderField(const QByteArray& field);

} // namespace mv
