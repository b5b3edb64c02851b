// A headless scene with the item pages in it, started and past the inventories' load, and the
// taps and popups the page tests drive them with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ItemPages.h"
#include "engine/Random.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "items/ItemsFixture.h"
#include "support/TestScene.h"

namespace vornak::test {

// A seed whose next integer draw in [0, 1000) satisfies `wanted`: the blacksmith draws exactly one.
template <typename Wanted>
uint64_t SeedForUpgradeDraw(Wanted wanted) {
  for (uint64_t seed = 1;; ++seed) {
    engine::Random probe(seed);
    if (wanted(probe.Range(0, 1000))) return seed;
  }
}

class ItemPagesFixture : public ::testing::Test {
 protected:
  using Type = Items::ItemType;
  static constexpr const char* Equipment = ItemPages::EquipmentPage;
  static constexpr const char* Shop = ItemPages::ShopPage;
  static constexpr const char* Blacksmith = ItemPages::BlacksmithPage;

  ItemPagesFixture() : pages(scene->itemPages) {
    scene->statsController.AcceptTOS(true);
    scene->Load();
    scene->Run(1.5);  // the start page is in and both inventory files are read
    scene->recordedEvents.TakeEvents();
  }

  Items& items() { return scene->items; }
  StatsController& stats() { return scene->statsController; }
  MenuController& menu() { return scene->menuController; }

  void Open(PageId page) {
    menu().GoToMenu(page);
    scene->Run(0.6);
  }
  engine::Button& BackpackTile(const char* page, int index) {
    return scene->root.Get<engine::Button>(std::string(page) + "/Backpack/Scroll/Grid/" + std::to_string(index));
  }
  engine::Button& WornSlot(const char* page, const char* type) {
    return scene->root.Get<engine::Button>(std::string(page) + "/Worn/Slots/" + type);
  }
  engine::Button& OfferTile(int index) {
    return scene->root.Get<engine::Button>(std::string(Shop) + "/Offer/Scroll/Grid/" + std::to_string(index));
  }
  engine::Button& StopButton() {
    return scene->root.Get<engine::Button>(std::string(ItemPages::MiniGamePanel) + "/Stop");
  }
  engine::Slider& MiniGameSlider() {
    return scene->root.Get<engine::Slider>(std::string(ItemPages::MiniGamePanel) + "/Gauge/Slider");
  }
  void Confirm() { menu().GetPopups().DialogPopupBtn->Click(); }

  bool DialogShown() { return menu().GetPopups().DialogPopup->ActiveSelf(); }
  std::string DialogText() { return menu().GetPopups().DialogPopupText->Text(); }
  std::string DialogButtonText() { return menu().GetPopups().DialogPopupBtnText->Text(); }
  // The information popup's message, or nothing while it is hidden.
  std::string Info() {
    const auto& popups = menu().GetPopups();
    return popups.InfoPopup->ActiveSelf() ? popups.InfoPopupText->Text() : "";
  }
  std::string Phrase(const char* name) { return scene->localisation.Get(name); }
  bool MiniGameShown() { return menu().GetOverlays().BSMiniGame->ActiveSelf(); }

  std::unique_ptr<Items> Reopen() { return ReopenItems(*scene.scene, scene->achievementReporter); }

  std::shared_ptr<Items::Item> Give(std::shared_ptr<Items::Item> item) {
    items().AddItem(item);
    return item;
  }
  // Fills the backpack with plain caps up to `count` items.
  void FillBackpack(int count) {
    while (static_cast<int>(items().GetInventory().size()) < count)
      items().AddItem(MakeItem("Cap " + std::to_string(items().GetInventory().size()), Type::Helmet, 0, 1));
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : scene->recordedEvents.TakeEvents()) names.push_back(event.name);
    return names;
  }

  TestScene scene;
  ItemPages& pages;
};

}  // namespace vornak::test
