// Raised when stored data (a preference entry, an inventory file or text) cannot be unscrambled or
// parsed. Only the places that the game names catch it.
#pragma once

#include <stdexcept>

namespace vornak {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vornak
