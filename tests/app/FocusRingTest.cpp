// Every page, overlay and popup of the game walked with Tab: each control the player could tap there
// is reached, each focused one is shown, inside the top-most layer and the very element a tap at
// its middle lands on; the recycling monster list is walked to its end with the arrow keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/FocusManager.h"
#include "engine/PreferenceStore.h"
#include "engine/widgets/ScrollArea.h"
#include "items/ItemsFixture.h"
#include "support/TestScene.h"
#include "ui/PageId.h"

namespace vornak::test {
namespace {

using engine::Element;
using engine::NavKey;

bool Within(const Element* element, const Element& ancestor) {
  for (const Element* e = element; e; e = e->Parent()) {
    if (e == &ancestor) return true;
  }
  return false;
}

void Controls(Element& element, std::vector<Element*>& out) {
  if (!element.ActiveSelf()) return;
  if (engine::FocusManager::Focusable(element)) out.push_back(&element);
  for (const auto& child : element.Children()) Controls(*child, out);
}

class FocusRing : public ::testing::Test {
 protected:
  FocusRing() {
    scene->statsController.AcceptTOS(true);
    scene->Load();
    scene->Run(1.5);
    // Tiles to focus in the backpack and on the body.
    scene->items.AddItem(MakeItem("Cap", ItemType::Helmet, 0, 1));
    scene->items.AddItem(MakeItem("Knife", ItemType::Sword, 2));
    scene->items.EquipItem(1);
  }

  void Press(NavKey key) {
    scene->focus.Press(key);
    scene->Frame();
  }

  void Check(Element& layer, const std::string& what) {
    Element* focused = scene->focus.Focused();
    ASSERT_TRUE(focused) << what << ": the focus went nowhere";
    const std::string path = focused->Path();
    EXPECT_TRUE(Within(focused, layer)) << what << ": " << path << " is not in the top-most layer";
    EXPECT_TRUE(focused->ActiveInHierarchy()) << what << ": " << path << " is hidden";
    EXPECT_TRUE(focused->focusFrame) << what << ": " << path << " has no frame";
    // Scrolled into view: a tap at its middle (within the list's window) reaches it.
    engine::Rect r = focused->CanvasRect(engine::kCanvas);
    for (Element* e = focused->Parent(); e; e = e->Parent()) {
      if (!dynamic_cast<engine::ScrollArea*>(e)) continue;
      const engine::Rect v = e->CanvasRect(engine::kCanvas);
      const float left = std::max(r.x, v.x);
      const float bottom = std::max(r.y, v.y);
      r = {left, bottom, std::min(r.x + r.width, v.x + v.width) - left,
           std::min(r.y + r.height, v.y + v.height) - bottom};
    }
    ASSERT_GT(r.width, 0.0f) << what << ": " << path << " is out of its list's window";
    ASSERT_GT(r.height, 0.0f) << what << ": " << path << " is out of its list's window";
    EXPECT_EQ(scene->pointer.HitTest({r.x + r.width / 2, r.y + r.height / 2}), focused)
        << what << ": " << path << " is covered";
  }

  // Goes round the ring of `layer` with Tab, checking every element that takes the focus. A ring
  // longer than kSteps (the monster list) is walked that far, then back past its start, round to
  // its end.
  // By path: a recycling list gives its row elements to other rows as it scrolls.
  std::set<std::string> WalkRing(Element& layer, const std::string& what) {
    static constexpr int kSteps = 220;
    std::vector<Element*> controls;
    Controls(layer, controls);
    std::vector<std::string> wanted;
    for (Element* control : controls) wanted.push_back(control->Path());
    Press(NavKey::Tab);  // the first key shows where the focus is
    const std::string first = scene->focus.Focused() ? scene->focus.Focused()->Path() : "";
    std::set<std::string> visited;
    int forward = 0;
    bool round = false;
    for (; forward < kSteps && !round; ++forward) {
      Check(layer, what);
      if (::testing::Test::HasFatalFailure()) return visited;
      visited.insert(scene->focus.Focused()->Path());
      Press(NavKey::Tab);
      round = scene->focus.Focused()->Path() == first;
    }
    for (int i = 0; i < forward + 3 && !round; ++i) {
      Press(NavKey::ShiftTab);
      Check(layer, what);
      if (::testing::Test::HasFatalFailure()) return visited;
      visited.insert(scene->focus.Focused()->Path());
    }
    EXPECT_FALSE(visited.empty()) << what << ": nothing takes the focus";
    for (const std::string& path : wanted)
      EXPECT_TRUE(visited.count(path)) << what << ": " << path << " cannot be reached";
    return visited;
  }

  TestScene scene;
};

TEST_F(FocusRing, EveryPageReachesEachOfItsControls) {
  for (const PageInfo& info : kPageTable) {
    scene->menuController.GoToMenu(info.id);
    scene->Run(0.6);
    ASSERT_EQ(scene->menuController.CurrentPage(), info.id) << info.name;
    WalkRing(scene->PageOf(info.id).Element(), info.name);
  }
  // A control hidden on its page stays out: signed out, the sign-out button is not shown.
  scene->menuController.GoToMenu(PageId::Settings);
  scene->Run(0.6);
  Element& logout = scene->root.Find("Pages/SettingsGUI/Content/GameServicesLogout");
  ASSERT_FALSE(logout.ActiveSelf());
  EXPECT_FALSE(logout.focusFrame);
}

TEST_F(FocusRing, APopupOrOverlayHoldsTheFocusAndGivesItBack) {
  scene->menuController.GoToMenu(PageId::Shop);
  scene->Run(0.6);
  Element& page = scene->PageOf(PageId::Shop).Element();
  Press(NavKey::Tab);
  Press(NavKey::Tab);
  Element* before = scene->focus.Focused();
  ASSERT_TRUE(before);

  struct Layer {
    const char* what;
    const char* path;
    std::function<void()> show;
    std::function<void()> hide;
  };
  MenuController& menu = scene->menuController;
  const Layer layers[] = {
      {"info popup", "Popups/InfoPopup", [&] { menu.ShowInfoPopup("note"); }, [&] { menu.HideInfoPopup(); }},
      {"dialog popup", "Popups/DialogPopup", [&] { menu.ShowDialog("sure?", "Yes", [] {}); },
       [&] { menu.HideDialogPopup(); }},
      {"terms popup", "Popups/TOSPopup", [&] { menu.ShowTOSPopup(); }, [&] { menu.HideTOSPopup(); }},
      {"exit dialog", "Overlays/ExitDialog", [&] { menu.ShowExitDialog(); }, [&] { menu.CancelExitDialog(); }},
      {"auto-fight banner", "Overlays/AutoGUI", [&] { menu.GetOverlays().AutoGUI->SetActive(true); },
       [&] { menu.GetOverlays().AutoGUI->SetActive(false); }},
      {"achievements page", "Popups/ServiceOverlay", [&] { scene->onlineServices.pages.ShowAchievements(); },
       [&] { scene->onlineServices.pages.BackPressed(); }},
      {"sign-in page", "Popups/ServiceOverlay", [&] { scene->onlineServices.pages.ShowSignIn({}); },
       [&] { scene->onlineServices.pages.BackPressed(); }},
      {"blacksmith's game", "Overlays/BSMiniGame", [&] { menu.GetOverlays().BSMiniGame->SetActive(true); },
       [&] { menu.GetOverlays().BSMiniGame->SetActive(false); }},
  };
  for (const Layer& layer : layers) {
    layer.show();
    scene->Run(0.6);
    const std::string pagePath = page.Path() + "/";
    for (const std::string& path : WalkRing(scene->root.Find(layer.path), layer.what)) {
      EXPECT_NE(path.rfind(pagePath, 0), 0u) << layer.what << ": the page below took the focus (" << path << ")";
    }
    layer.hide();
    scene->Run(0.6);
    EXPECT_EQ(scene->focus.Focused(), before) << "after the " << layer.what;
  }
  // The terms popup puts its Accept first, the exit dialog its No.
  menu.ShowTOSPopup();
  scene->Run(0.6);
  EXPECT_EQ(scene->focus.Focused()->Path(), "MainScene/Popups/TOSPopup/Panel/Accept");
  menu.HideTOSPopup();
  menu.ShowExitDialog();
  scene->Run(0.6);
  EXPECT_EQ(scene->focus.Focused()->Path(), "MainScene/Overlays/ExitDialog/No");
}

TEST_F(FocusRing, TheMonsterListBringsItsRowsInAsTheFocusGoesDown) {
  scene->menuController.GoToMenu(PageId::Monsters);
  scene->Run(0.6);
  Press(NavKey::Tab);
  ASSERT_EQ(scene->focus.Focused()->Name(), "0");
  const int last = static_cast<int>(scene->monsters.GetMonsterList().size()) - 1;
  ASSERT_GT(last, 10);  // longer than the window
  std::set<std::string> seen;
  for (int i = 0; i <= last && scene->focus.Focused()->Name() != std::to_string(last); ++i) {
    Press(NavKey::Down);
    seen.insert(scene->focus.Focused()->Name());
  }
  EXPECT_EQ(scene->focus.Focused()->Name(), std::to_string(last));
  EXPECT_EQ(seen.size(), static_cast<size_t>(last));  // one row at a time, none skipped
  // And the last row's fight starts with Enter, as a tap on it would.
  Press(NavKey::Enter);
  scene->Run(0.6);
  EXPECT_EQ(scene->menuController.CurrentPage(), PageId::Fight);
}

TEST(FocusKeys, APurchaseByKeysIsOneCommitAsATapIs) {
  TestScene scene(/*memoryStore=*/false);
  scene->statsController.AcceptTOS(true);
  scene->Load();
  scene->Run(1.5);
  scene->menuController.GoToMenu(PageId::Shop);
  scene->Run(0.6);
  scene->focus.Press(NavKey::Enter);  // the first offer: its dialog
  ASSERT_TRUE(scene->menuController.GetPopups().DialogPopup->ActiveSelf());
  const int64_t gold = scene->statsController.GetGold();
  const uint64_t commits = scene->store->GetCounters().commits;
  scene->focus.Press(NavKey::Enter);  // Buy
  EXPECT_EQ(scene->store->GetCounters().commits, commits + 1);
  EXPECT_LT(scene->statsController.GetGold(), gold);
  EXPECT_EQ(scene->items.GetInventory().size(), 1u);
}

}  // namespace
}  // namespace vornak::test
