// The game's type scale: the few text sizes every page uses, named in the layouts ("fontSize":
// "body"), in layout units. A label shrinks below its size only when a word would not fit its box,
// and never below the floor.
#pragma once

#include <optional>
#include <string_view>

namespace vornak::engine::typescale {

inline constexpr float kTitle = 64.0f;    // page titles, the game's name
inline constexpr float kHeading = 48.0f;  // menu buttons, section heads, popup titles
inline constexpr float kBody = 40.0f;     // ordinary text and rows
inline constexpr float kSmall = 32.0f;    // numbers in rows, secondary lines
// The smallest a label shrinks to: 70 % of the body size.
inline constexpr float kShrinkFloor = kBody * 0.7f;

// The size a layout names; nullopt for an unknown name.
inline std::optional<float> Named(std::string_view name) {
  if (name == "title") return kTitle;
  if (name == "heading") return kHeading;
  if (name == "body") return kBody;
  if (name == "small") return kSmall;
  return std::nullopt;
}

}  // namespace vornak::engine::typescale
