// The emblem a monster row shows: the picture of the monster's family, named by the catalogue's
// optional `emblem` field or, without it, found from words of the monster's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornak {

class MonsterEmblem {
 public:
  static constexpr const char* kFolder = "Sprites/emblems";
  static constexpr const char* kDefault = "default";

  // Whether `family` is one the game has a picture for.
  static bool Known(std::string_view family);
  // The family a name points to ("Cave Bat" -> "bat"); nullopt when no word of it is known.
  static std::optional<std::string> FromName(std::string_view name);
  // The picture's path in the data folder: the emblem field when set, else by name, else the default.
  static std::string PathFor(const std::string& emblem, std::string_view name);
};

}  // namespace vornak
