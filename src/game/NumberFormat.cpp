#include "game/NumberFormat.h"

namespace vornak {

std::string FormatGrouped(int64_t value) {
  std::string digits = std::to_string(value);
  size_t start = digits[0] == '-' ? 1 : 0;
  std::string out = digits.substr(0, start);
  size_t count = digits.size() - start;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += ' ';
    out += digits[start + i];
  }
  return out;
}

}  // namespace vornak
