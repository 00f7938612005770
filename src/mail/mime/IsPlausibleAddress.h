#pragma once

#include <QString>

namespace mv {

// A deliberately loose check of one recipient: "Name <addr>" must have no blank inside the
// brackets, a bare text must have no blank at all. No at sign is required, and the empty text
// passes; the server has the last word on what is deliverable. The brackets are those that hold
// the address (findAddressBrackets): the final pair outside a quoted display name, so that
// "\"Ann <a b>\" <bob@x.org>" is judged by bob's address. A ">" before the first "<", or a
// bracket without its partner, makes the text implausible.
bool isPlausibleAddress(const QString& text);

} // namespace mv
