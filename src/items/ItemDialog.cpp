#include "items/ItemDialog.h"

namespace vornak {

bool ItemDialog::StillAt(const Items::InventoryList& list, int32_t index, const std::shared_ptr<Items::Item>& item) {
  return index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == item;
}

}  // namespace vornak
