// Reads and checks the authored item catalogue (items.json) and knows where item pictures live.
// A broken catalogue stops the game at start with the file and the entry named.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "items/Items.h"

namespace vornak {

class ItemCatalogue {
 public:
  static constexpr const char* PictureFolder = "Sprites/eq";
  // The item a task asks for until the first task is drawn.
  static constexpr const char* DefaultTaskItem = "Short sword";

  // {"items": [{"id", "name", "type", "sprite", "attack", "deff", "level", "price", "min_lvl"}, ...]}
  // with every member present and typed, unique ids and names, the names other parts of the game
  // ask for, an item within reach of a new player, and every picture (the items' and the empty
  // slots') present under <folder of the file>/Sprites/eq/. Throws engine::DataError.
  static Items::ItemList Load(const std::filesystem::path& file);
  // The picture of a sprite name, relative to the data folder: "Sprites/eq/<sprite>.svg".
  static std::string SpritePath(std::string_view sprite);
};

}  // namespace vornak
