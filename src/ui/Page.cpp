/*
 * Resolves a page's parts from its table row, then connects it to the bars and to navigation.
 */
#include "ui/Page.h"

#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "game/GameManager.h"
#include "ui/MainLayout.h"
#include "ui/MenuController.h"

namespace vornak {

engine::Element& Page::ElementIn(engine::Element& root, PageId id) {
  return *MainLayout::Need<engine::Element>(root, PathOf(id));
}

std::string Page::PathOf(PageId id) { return std::string("Pages/") + PageTable(id).element; }

// The status block of Start is at "Pages/StartMenuGUI/Status"; for Shop it is at
// "Pages/ShopGUI/Header/Status".
Page::Page(PageId id, const Refs& refs)
    : id_(id),
      element_(ElementIn(refs.root, id)),
      status_(refs.localisation,
              StatusBar::Find(refs.root, PathOf(id) + (id == PageId::Start ? "/Status" : "/Header/Status"))) {
  if (id != PageId::Start) back_ = MainLayout::Need<engine::Button>(refs.root, PathOf(id) + "/Back");
  // Showing a page reads the bars afresh: a reset writes the store behind the controller's back.
  GameManager& gameManager = refs.gameManager;
  element_.onEnable.push_back([&gameManager] { gameManager.RefreshBars(); });
  MenuController& menuController = refs.menuController;
  if (back_) back_->AddListener([&menuController, id] { menuController.ReturnFrom(id); });
  // Registered last, so a constructor that throws over a missing part leaves no pointer to the
  // page in the controller.
  menuController.AddPage(*this);
}

}  // namespace vornak
