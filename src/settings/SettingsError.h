#pragma once

#include <stdexcept>

namespace mv {

// Errors of the parameter tree itself: "List index out of bounds (%d)" for a path element or
// index that names no parameter, "Cannot assign a %s to a %s" for a copy between kinds that do
// not match. Errors of the database are mv::RegistryError; of conversions mv::VariantError.
class SettingsError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

} // namespace mv
