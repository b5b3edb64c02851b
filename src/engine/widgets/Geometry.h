// Points, rectangles and colours of the layout. Layout units: the canvas is 1080 × 2160, x to the
// right and y upwards, (0, 0) at the canvas centre for pages anchored there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vornak::engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(Vec2, Vec2) = default;
};

// An axis-aligned rectangle in canvas units, y upwards: (x, y) is the lower left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(Rect, Rect) = default;
};

// The whole screen in layout units: the parent rectangle of every root element.
inline constexpr Rect kCanvas{-540.0f, -1080.0f, 1080.0f, 2160.0f};

struct Color {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  // "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
  static std::optional<Color> Parse(std::string_view text);
  friend bool operator==(Color, Color) = default;
};

}  // namespace vornak::engine
