// Raised when the save folder or the preference store cannot be read or written.
#pragma once

#include <stdexcept>

namespace vornak::engine {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vornak::engine
