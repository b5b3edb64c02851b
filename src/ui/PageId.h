// The main scene's pages and the one table that says, for each, where its element is (and so its
// layout file, scenes/<Element>.json, when it has one), where its back button leads and how going
// there moves, and which button of the start menu leads there. A new page is a row here, its layout
// file, its page class (a member of MainScene) and its phrases.
#pragma once

#include <array>
#include <cstddef>

namespace vornak {

enum class PageId { Start, Monsters, Fight, Quests, Equipment, Shop, Blacksmith, Settings, Shaman, Info };

struct PageInfo {
  PageId id;
  const char* name;     // the navigation name, as the console prints it
  const char* element;  // the page's element under "Pages/"
  PageId back;          // where its back button leads
  // Its button in the start page's menu ("Menu/<name>"), when the menu leads there.
  const char* startMenuButton = nullptr;
  // The back button returns to the page left last instead (the shaman, reached from a fight too).
  bool backToPageLeft = false;
  // Going "back to the page left last" may land here; a fight needs its monster, so it may not.
  bool revisitable = true;
  // A request right after going here waits for the slide to end; a fight never holds one up.
  bool waitsForSlide = true;
  // The back swipe is armed again once the page left has slid out (start) or this one has slid in.
  bool armsSwipeAfterOut = false;
  bool armsSwipeAfterIn = false;
};

// Every page, in the order the scene wires them.
// clang-format off
inline constexpr std::array<PageInfo, 10> kPageTable{{
    {.id = PageId::Start, .name = "start", .element = "StartMenuGUI", .back = PageId::Start,
     .armsSwipeAfterOut = true},
    {.id = PageId::Monsters, .name = "monsters", .element = "MonstersGUI", .back = PageId::Start,
     .startMenuButton = "Monsters"},
    {.id = PageId::Fight, .name = "fight", .element = "FightGUI", .back = PageId::Monsters,
     .revisitable = false, .waitsForSlide = false},
    {.id = PageId::Quests, .name = "quests", .element = "QuestsGUI", .back = PageId::Start,
     .startMenuButton = "Quests"},
    {.id = PageId::Equipment, .name = "eq", .element = "EQGUI", .back = PageId::Start,
     .startMenuButton = "Equipment", .armsSwipeAfterIn = true},
    {.id = PageId::Shop, .name = "shop", .element = "ShopGUI", .back = PageId::Start,
     .startMenuButton = "Shop"},
    {.id = PageId::Blacksmith, .name = "blacksmith", .element = "BlacksmithGUI", .back = PageId::Start,
     .startMenuButton = "Blacksmith"},
    {.id = PageId::Settings, .name = "settings", .element = "SettingsGUI", .back = PageId::Start,
     .startMenuButton = "Settings"},
    {.id = PageId::Shaman, .name = "shaman", .element = "ShamanGUI", .back = PageId::Start,
     .startMenuButton = "Shaman", .backToPageLeft = true},
    {.id = PageId::Info, .name = "info", .element = "InfoGUI", .back = PageId::Start,
     .startMenuButton = "Character"},
}};
// clang-format on

constexpr const PageInfo& PageTable(PageId id) { return kPageTable[static_cast<size_t>(id)]; }

// The table is indexed by id: a row out of place would send a page elsewhere.
static_assert([] {
  for (size_t i = 0; i < kPageTable.size(); ++i) {
    if (static_cast<size_t>(kPageTable[i].id) != i) return false;
  }
  return true;
}());

}  // namespace vornak
