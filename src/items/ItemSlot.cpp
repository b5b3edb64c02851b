/*
 * Wraps one copied tile, looking up its parts once at construction and afterwards only changing
 * those widgets. It keeps no state of its own: whether the slot is empty is read back from the
 * picture's active flag. TurnEmpty resets the locked marker and the level's visibility, so
 * ToggleLocked and HideLevel have to be called after it.
 */
#include "items/ItemSlot.h"

#include <string>

#include "engine/DataError.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "items/ItemCatalogue.h"

namespace vornak {

namespace {

// A part that is missing and one of the wrong widget type both end as a null pointer, and so give
// the same error.
template <typename T>
T& Part(engine::Element& tile, const char* name) {
  auto* part = dynamic_cast<T*>(tile.TryFind(name));
  if (!part) throw engine::DataError("item tile '" + tile.Path() + "' needs its part '" + name + "'");
  return *part;
}

engine::Button& TileButton(engine::Element& tile) {
  auto* button = dynamic_cast<engine::Button*>(&tile);
  if (!button) throw engine::DataError("item tile '" + tile.Path() + "' must be a Button");
  return *button;
}

}  // namespace

ItemSlot::ItemSlot(engine::Element& tile)
    : button_(TileButton(tile)),
      background_(Part<engine::Image>(tile, "Background")),
      frame_(Part<engine::Image>(tile, "Frame")),
      item_(Part<engine::Image>(tile, "Item")),
      level_(Part<engine::Label>(tile, "Level")),
      lockedSprite_(Part<engine::Element>(tile, "Locked")) {}

// Takes a bare name despite the parameter's name: "empty_ring" becomes
// "Sprites/eq/empty_ring.svg". The same holds for the two setters below.
void ItemSlot::SetItemSprite(std::string_view path) { item_.SetSprite(ItemCatalogue::SpritePath(path)); }
void ItemSlot::SetBackgroundSprite(std::string_view path) { background_.SetSprite(ItemCatalogue::SpritePath(path)); }
void ItemSlot::SetFrameSprite(std::string_view path) { frame_.SetSprite(ItemCatalogue::SpritePath(path)); }
void ItemSlot::SetItemColor(engine::Color color) { item_.tint = color; }
void ItemSlot::SetBackgroundColor(engine::Color color) { background_.tint = color; }
void ItemSlot::SetFrameColor(engine::Color color) { frame_.tint = color; }

void ItemSlot::SetLevel(int32_t lvl) { level_.SetText("+" + std::to_string(lvl)); }

// The marker is hidden even when the slot is being filled, so a reused tile does not keep the lock
// of its previous item.
void ItemSlot::TurnEmpty(bool empty) {
  item_.SetActive(!empty);
  level_.SetActive(!empty);
  lockedSprite_.SetActive(false);
}

void ItemSlot::HideLevel(bool hide) { level_.SetActive(!hide); }
void ItemSlot::ToggleLocked(bool status) { lockedSprite_.SetActive(status); }
// Until TurnEmpty is first called, this reflects the picture's state in the template.
bool ItemSlot::IsEmpty() const { return !item_.ActiveSelf(); }

}  // namespace vornak
