#pragma once

#include <QString>

namespace mv {

// A deliberately loose check of one recipient: "Name <addr>" must have no blank inside the
// brackets, a bare text must have no blank at all. No at sign is required, and the empty text
// passes; the server has the last word on what is deliverable.
bool isPlausibleAddress(const QString& text);

} // namespace mv
