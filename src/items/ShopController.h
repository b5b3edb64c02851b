// The shop's offer: every catalogue item for its catalogue price, lowest minimum level first, in
// rows of five. The shop page's own backpack grid does the selling.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "items/ItemServices.h"
#include "items/ItemSlot.h"
#include "items/Items.h"

namespace vornak {

namespace engine {
class Element;
class LayoutLoader;
}  // namespace engine
class BackpackController;

class ShopController : public engine::Component {
 public:
  static constexpr int32_t columns = 5;
  // Not a phrase: the offer reads the same in every language.
  static constexpr const char* OfferText = "{0} +{1}\nAttack: {2}\nDeff: {3}\nMin. level: {4}\n\nPRICE: {5} gold";

  // The grid is built anew in `backpackContainer` whenever it comes into view.
  ShopController(ItemServices services, const engine::LayoutLoader& itemSlot, engine::Element& backpackContainer,
                 BackpackController& backpackController);

  void RefreshInventory();

  // The offer in display order and its tiles, blanks included, as the last refresh built them.
  const Items::ItemList& ItemList() const { return itemList_; }
  const std::vector<ItemSlot>& Slots() const { return slots_; }

 private:
  void OfferTap(const std::shared_ptr<const Items::Item>& item);
  void Buy(const std::shared_ptr<const Items::Item>& item);

  ItemServices services_;
  const engine::LayoutLoader& itemSlot_;
  engine::Element& backpackContainer_;
  BackpackController& backpackController_;
  Items::ItemList itemList_;
  std::vector<ItemSlot> slots_;
};

}  // namespace vornak
