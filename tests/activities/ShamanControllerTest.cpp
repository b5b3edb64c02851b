/*
 * Exercises the shaman's healing prices and the two ways to pay, energy and gold. The tests write
 * level, health and purse straight into the stats, then read the prices or attempt a heal. A
 * refused attempt shows up as popup text with nothing healed, a paid one as changed stats, an
 * analytics event and a new price on the button.
 */
#include "activities/ShamanController.h"

#include <gtest/gtest.h>

#include "support/TestScene.h"

namespace vornak {
namespace {

class ShamanControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { scene->Load(); }
  ShamanController& shaman() { return scene->shamanController; }
  StatsController& stats() { return scene->statsController; }
  // Reading also hides the popup, so the next call sees just what was raised since. An inactive
  // popup gives an empty string, which keeps old text from passing as a new message.
  std::string Popup() {
    const auto& popups = scene->menuController.GetPopups();
    std::string text = popups.InfoPopup->ActiveSelf() ? popups.InfoPopupText->Text() : "";
    scene->menuController.HideInfoPopup();
    return text;
  }
  test::TestScene scene;
};

TEST_F(ShamanControllerTest, PricesFollowTheMissingHealth) {
  struct Case {
    int32_t level;
    int64_t hp;
    int32_t energy;
    int64_t gold;
  } cases[] = {
      {1, 20, 0, 0},          // full health costs nothing
      {1, 0, 50, 10},         // from nothing: 50 energy, half the missing health in gold
      {250, 0, 50, 50000},    // missing health above 100000 is capped before halving
      {1, -20, 100, 20},      // health below zero costs more than a full heal from 0
  };
  for (const auto& c : cases) {
    stats().SetLevel(c.level);
    stats().SetHp(c.hp);
    EXPECT_EQ(shaman().GetEnergyCost(), c.energy) << c.level << "/" << c.hp;
    EXPECT_EQ(shaman().GetGoldCost(), c.gold) << c.level << "/" << c.hp;
  }
  // A little missing health: the energy price truncates to 0 while the gold price does not.
  stats().SetLevel(100);  // max health 202500
  // The energy price is 4 * 50 / 202500, which truncates to 0, while gold is 4 / 2 = 2.
  stats().SetHp(202500 - 4);
  EXPECT_EQ(shaman().GetEnergyCost(), 0);
  EXPECT_EQ(shaman().GetGoldCost(), 2);
}

TEST_F(ShamanControllerTest, HealsPayExactlyAndRefuseShortages) {
  stats().SetHp(0);
  stats().SetGold(9);
  shaman().RefreshButtons();
  shaman().RecoverForGold();
  EXPECT_EQ(Popup(), scene->localisation.Get("DONT_HAVE_ENOUGH_GOLD"));
  EXPECT_EQ(stats().GetHp(), 0);
  stats().SetGold(10);
  // Drops what was recorded so far, so the events read below come from the paid heal.
  scene->recordedEvents.TakeEvents();
  shaman().RecoverForGold();
  EXPECT_EQ(stats().GetHp(), 20);
  EXPECT_EQ(stats().GetGold(), 0);
  auto events = scene->recordedEvents.TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "heal");
  EXPECT_EQ(events.back().params, (AnalyticsParams{{"currency", std::string("gold")},
                                                   {"cost", int64_t{10}},
                                                   {"hp_amount", int64_t{20}},
                                                   {"player_lvl", int64_t{1}}}));
  // The button already shows price 0 although the test does not call RefreshButtons after paying.
  EXPECT_EQ(scene->root.Get<engine::Label>("Pages/ShamanGUI/Content/Shaman/GoldButton/Text").Text(),
            scene->localisation.Format("SHAMAN_RECOVER_GOLD", {std::string("0")}));
  shaman().RecoverForGold();
  EXPECT_EQ(Popup(), scene->localisation.Get("HEALED"));

  stats().SetHp(0);
  // One short of the 50 energy that a heal from zero costs.
  stats().SetEnergy(49);
  shaman().RefreshButtons();
  shaman().RecoverForEnergy();
  EXPECT_EQ(Popup(), scene->localisation.Get("HEALED_LOWENERGY"));
  stats().SetEnergy(50);
  shaman().RecoverForEnergy();
  EXPECT_EQ(stats().GetHp(), 20);
  EXPECT_EQ(stats().GetEnergy(), 0);
}

}  // namespace
}  // namespace vornak
