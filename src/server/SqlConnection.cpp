#include "server/SqlConnection.h"

#include <charconv>
#include <cstdlib>

namespace vornak::server {

int64_t SqlRow::Int(size_t i) const {
  const std::string text = Text(i);
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    // SQLite may hand an integer column back as "5.0" after arithmetic on a REAL.
    return static_cast<int64_t>(std::strtod(text.c_str(), nullptr));
  }
  return value;
}

double SqlRow::Real(size_t i) const { return std::strtod(Text(i).c_str(), nullptr); }

}  // namespace vornak::server
