// Raised when an authored data file (catalogue, layout, phrase table) is missing or broken. The
// message names the file and the entry, so the game can stop with a clear word.
#pragma once

#include <stdexcept>

namespace vornak::engine {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vornak::engine
