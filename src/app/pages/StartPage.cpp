/*
 * Builds the start menu's listeners from the page table, so a page gets its entry by naming a
 * button there. Exit is bound apart, since it opens a dialog and not a page.
 */
#include "app/pages/StartPage.h"

#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "ui/MenuController.h"

namespace vornak {

StartPage::StartPage(const Refs& refs) : Page(PageId::Start, refs) {
  MenuController& menu = refs.menuController;
  for (const PageInfo& page : kPageTable) {
    // Pages without a button name in the table have no entry in this menu.
    if (!page.startMenuButton) continue;
    const PageId id = page.id;
    Part<engine::Button>(std::string("Menu/") + page.startMenuButton).AddListener([&menu, id] { menu.GoToMenu(id); });
  }
  Part<engine::Button>("Menu/Exit").AddListener([&menu] { menu.ShowExitDialog(); });
}

engine::Label& StartPage::Logo(engine::Element& root) { return FindIn<engine::Label>(root, PageId::Start, "Logo"); }

}  // namespace vornak
