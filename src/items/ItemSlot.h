// The item tile of every item grid: a button showing an item's picture over its background and
// frame, its upgrade level, and a marker while the player is too low in level to use the item.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/widgets/Geometry.h"

namespace vornak {

namespace engine {
class Button;
class Element;
class Image;
class Label;
}  // namespace engine

class ItemSlot {
 public:
  // The template every grid copies; it lives in the equipment page's layout file.
  static constexpr const char* TemplateName = "ItemSlot";

  // `tile` is a copy of the template: a Button with the pictures "Background", "Frame" and "Item",
  // the label "Level" and the marker "Locked". Throws engine::DataError naming what is missing.
  explicit ItemSlot(engine::Element& tile);

  // Picture names as the catalogue writes them; the files live in the item picture folder.
  void SetItemSprite(std::string_view path);
  void SetBackgroundSprite(std::string_view path);
  void SetFrameSprite(std::string_view path);
  void SetItemColor(engine::Color color);
  void SetBackgroundColor(engine::Color color);
  void SetFrameColor(engine::Color color);
  // Reads "+<lvl>".
  void SetLevel(int32_t lvl);
  // Shows (false) or hides (true) the picture and the level; the marker goes either way.
  void TurnEmpty(bool empty);
  void HideLevel(bool hide);
  void ToggleLocked(bool status);
  bool IsEmpty() const;

  engine::Button& Tile() const { return button_; }
  engine::Image& ItemPicture() const { return item_; }
  engine::Label& LevelLabel() const { return level_; }
  engine::Element& LockedMarker() const { return lockedSprite_; }

 private:
  engine::Button& button_;
  engine::Image& background_;
  engine::Image& frame_;
  engine::Image& item_;
  engine::Label& level_;
  engine::Element& lockedSprite_;
};

}  // namespace vornak
