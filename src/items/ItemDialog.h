// The item pages' side of the shared dialog: an offer's captured index is checked against the list
// before anything is changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "items/Items.h"

namespace vornak {

class MenuController;

class ItemDialog {
 public:
  // Clears the dialog button's actions, binds `confirm` and shows the dialog with the item's picture.
  static void Offer(MenuController& menuController, const Items::Item& item, const std::string& text,
                    const std::string& buttonText, std::function<void()> confirm);
  // Whether `item` is still the one at `index`. A tile or an offer remembers both from the last
  // refresh; if the list changed since (a restore from the cloud, say), acting on the index would
  // touch another item.
  static bool StillAt(const Items::InventoryList& list, int32_t index, const std::shared_ptr<Items::Item>& item);
};

}  // namespace vornak
