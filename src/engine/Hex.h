// Bytes spelled as lower-case hexadecimal, two digits a byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornak::engine {

inline std::string LowerHex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High half first: 0x4F becomes "4", then "f".
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

inline std::string LowerHex(std::string_view text) {
  // Read as unsigned, since a signed char above 0x7F would shift to a negative table index.
  return LowerHex(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

}  // namespace vornak::engine
