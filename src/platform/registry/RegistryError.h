#pragma once

#include <stdexcept>

namespace mv {

// Errors of the settings database. what() is the text a user sees (UTF-8):
//   "Invalid data type for '<value>'"   a value of another type or size than asked for
//   "Failed to get data for '<value>'"  reading a value that does not exist
//   "Failed to set data for '<value>'"  writing without an open key, or the write failed
//   "The settings database '<file>' ..." the file is damaged, unreadable or cannot be created
class RegistryError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

} // namespace mv
