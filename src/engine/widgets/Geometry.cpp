/*
 * Turns a colour written in hex into byte channels, two digits each, and refuses the whole text if
 * one digit is bad.
 */
#include "engine/widgets/Geometry.h"

namespace vornak::engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha keeps its 255 when the text has no fourth pair: "#FF8000" gives 255, 128, 0, 255.
  uint8_t channels[4] = {255, 255, 255, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace vornak::engine
