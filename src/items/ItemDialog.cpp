/*
 * Puts an item offer into the shared dialog with the item's picture, and lets the code that acts
 * on the answer test whether a remembered index still leads to the same item.
 */
#include "items/ItemDialog.h"

#include "items/ItemCatalogue.h"
#include "ui/MenuController.h"

namespace vornak {

void ItemDialog::Offer(MenuController& menuController, const Items::Item& item, const std::string& text,
                       const std::string& buttonText, std::function<void()> confirm) {
  menuController.ShowDialog(text, buttonText, std::move(confirm),
                            {.danger = false, .picture = ItemCatalogue::SpritePath(item.sprite)});
}

// Compares pointers, not contents, so an equal copy does not match. A negative index is refused
// before the cast would make it huge.
bool ItemDialog::StillAt(const Items::InventoryList& list, int32_t index, const std::shared_ptr<Items::Item>& item) {
  return index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == item;
}

}  // namespace vornak
