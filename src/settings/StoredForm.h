#pragma once

#include "settings/ParameterType.h"
#include "settings/Variant.h"

#include <QString>

namespace mv {

class Registry;

// A parameter's value in the stored form of its type (see ParameterType.h), in the open key.
// Reading a value of another registry type fails with "Invalid data type for '<name>'"; an
// rtBinaryData parameter reads as Null and writes nothing. Writing converts the value to the
// type first (VariantError when it cannot be).
Variant readStoredForm(const Registry& registry, const QString& name, ParameterType type);
void writeStoredForm(Registry& registry, const QString& name, ParameterType type,
                     const Variant& value);

} // namespace mv
