/*
 * Finds the label that shows the player's numbers, under whatever root it is given.
 */
#include "app/pages/InfoPage.h"

#include "engine/widgets/Label.h"

namespace vornak {

engine::Label& InfoPage::InfoText(engine::Element& root) {
  return FindIn<engine::Label>(root, PageId::Info, "Content/Panel/InfoText");
}

}  // namespace vornak
