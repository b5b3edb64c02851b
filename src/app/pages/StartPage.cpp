#include "app/pages/StartPage.h"

#include <utility>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "ui/MenuController.h"

namespace vornak {

StartPage::StartPage(const Refs& refs) : Page(PageId::Start, refs) {
  MenuController& menu = refs.menuController;
  const std::pair<const char*, PageId> buttons[] = {{"Monsters", PageId::Monsters},     {"Quests", PageId::Quests},
                                                    {"Equipment", PageId::Equipment},   {"Shop", PageId::Shop},
                                                    {"Blacksmith", PageId::Blacksmith}, {"Shaman", PageId::Shaman},
                                                    {"Character", PageId::Info},        {"Settings", PageId::Settings}};
  for (const auto& [name, page] : buttons) {
    Part<engine::Button>(std::string("Menu/") + name).AddListener([&menu, page] { menu.GoToMenu(page); });
  }
  Part<engine::Button>("Menu/Exit").AddListener([&menu] { menu.ShowExitDialog(); });
}

engine::Label& StartPage::Logo(engine::Element& root) { return FindIn<engine::Label>(root, PageId::Start, "Logo"); }

}  // namespace vornak
