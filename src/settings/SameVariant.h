#pragma once

#include "settings/Variant.h"

namespace mv {

// The store's equality test (decides whether a write can be skipped): Empty equals only Empty,
// Null only Null; values of different kinds are never equal (Integer 5 is not String "5");
// arrays are equal when their upper bounds agree and their elements are, from a's lower bound
// on; other values compare by value.
bool sameVariant(const Variant& a, const Variant& b);

} // namespace mv
