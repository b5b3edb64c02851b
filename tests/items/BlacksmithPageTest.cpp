// The blacksmith page: upgrade offers for backpack and worn items, the price and stat steps, the
// failing draw from level 10, and the rescue mini-game that can bring a failed item back.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/Console.h"
#include "engine/widgets/Slider.h"
#include "items/ItemCatalogue.h"
#include "items/ItemPagesFixture.h"
#include "services/Localisation.h"
#include "state/StatsController.h"

namespace vornak {
namespace {

using test::MakeItem;
using test::Names;

// The next draw decides an upgrade by a number r: 970 and above fail, anything below wins, so 969
// still upgrades. The helper looks for a seed whose upgrade draw meets the condition, which fixes
// the outcome without replacing the generator.
const uint64_t kFailingDraw = test::SeedForUpgradeDraw([](int32_t r) { return r >= 970; });
const uint64_t kWinningDraw = test::SeedForUpgradeDraw([](int32_t r) { return r < 970; });

// Helpers that push an upgrade through the same tile, dialog button and stop button a player uses,
// so every test also covers the wiring between them.
class BlacksmithPageTest : public test::ItemPagesFixture {
 protected:
  // Enough gold that cost stands in nobody's way. Tests about the cost set their own amount
  // afterwards.
  BlacksmithPageTest() { stats().SetGold(1'000'000); }

  // Taps the tile and confirms the offer with the next draw coming from `seed`.
  void UpgradeWith(engine::Button& tile, uint64_t seed) {
    // An ASSERT that fails here leaves just this helper, not the calling test, so callers check
    // for themselves that the mini-game opened or the level rose.
    tile.Click();
    ASSERT_TRUE(DialogShown());
    ASSERT_EQ(DialogButtonText(), Phrase("UPGRADE"));
    // Seeded after the offer is open and right before the confirmation, so that nothing done while
    // opening it can use up the chosen draw.
    scene->random.Seed(seed);
    Confirm();
  }
  // No frame runs between the two calls, so the moving bar cannot change the value before the
  // button reads it.
  void Stop(float sliderValue) {
    MiniGameSlider().SetValue(sliderValue);
    StopButton().Click();
  }
  // Builds the whole dialog text as the page should show it. Stats and cost come in as text
  // because that is how the page formats them, while the levels are numbers: level 3 is offered as
  // 3 to 4.
  std::string UpgradeOffer(const std::string& name, int64_t level, const char* attack, const char* upgradedAttack,
                           const char* deff, const char* upgradedDeff, const char* cost) {
    return scene->localisation.Format(
        "ITEM_UPGRADE", {name, level, level + 1, attack, upgradedAttack, deff, upgradedDeff, cost, int64_t{95}});
  }
  // Taking the events empties the record, including those with other names. A second call
  // therefore sees just what happened since the first, and a call whose result is dropped serves
  // as a reset.
  std::vector<AnalyticsParams> ParamsOf(const char* name) {
    std::vector<AnalyticsParams> found;
    for (const AnalyticsEvent& event : scene->recordedEvents.TakeEvents())
      if (event.name == name) found.push_back(event.params);
    return found;
  }
};

TEST_F(BlacksmithPageTest, AnUpgradeRaisesLevelPriceAndStatsForItsCost) {
  // The expected stats grow by a tenth, rounded up: 10 gains 1, 11 gains 2, 1 gains 1 and 0 stays
  // 0. The price also grows by a tenth but rounds to the nearest whole number, so 1000 becomes
  // 1100.
  const struct {
    int64_t price;
    int32_t attack;
    int32_t deff;
    int64_t newPrice;
    int64_t cost;
    int32_t newAttack;
    int32_t newDeff;
  } cases[] = {
      {1000, 10, 11, 1100, 60, 11, 13},
      {25, 1, 0, 27, 1, 2, 0},  // a step of 2.5 rounds to the even 2
      {5, 0, 1, 5, 0, 0, 2},    // 0.5 rounds to 0: free, and the price never grows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    while (!items().GetInventory().empty()) items().RemoveItem(0);
    // Level 3 is below the levels at which a draw can fail, so this test needs no seed.
    auto item = Give(MakeItem("Blade", Type::Sword, c.attack, c.deff, 3, c.price));
    stats().SetGold(c.cost);  // exactly enough
    // From the second round on the blacksmith page is already open. Going through the start page
    // makes it show anew and fill its tiles from the changed backpack.
    Open(PageId::Start);
    Open(PageId::Blacksmith);
    // Showing the page reports no upgrade. The call also empties the record, so the check further
    // down sees this round's event alone.
    EXPECT_EQ(ParamsOf("upgrade_item").size(), 0u);

    BackpackTile(Blacksmith, 0).Click();
    EXPECT_EQ(DialogText(), UpgradeOffer("Blade", 3, std::to_string(c.attack).c_str(),
                                         std::to_string(c.newAttack).c_str(), std::to_string(c.deff).c_str(),
                                         std::to_string(c.newDeff).c_str(), std::to_string(c.cost).c_str()));
    Confirm();

    // The amount given was exactly the cost, so paying must leave zero, both in the stored stats
    // and in the bar the player sees.
    EXPECT_EQ(stats().GetGold(), 0);
    EXPECT_EQ(scene->gameManager.Bars().gold, 0);
    EXPECT_EQ(item->level, 4);
    EXPECT_EQ(item->price, c.newPrice);
    EXPECT_EQ(item->attack, c.newAttack);
    EXPECT_EQ(item->deff, c.newDeff);
    EXPECT_EQ(pages.blacksmithBackpack.Slots()[0].LevelLabel().Text(), "+4");
    EXPECT_TRUE(menu().GetPopups().blacksmithStatus->ActiveSelf());
    EXPECT_EQ(menu().GetPopups().blacksmithStatusText->Text(),
              scene->localisation.Format("BLACKSMITH_SUCCESS", {int64_t{3}, int64_t{4}}));
    // The next offer opens at once, for the same record.
    EXPECT_TRUE(DialogShown());
    // Worked out from the item as it now is, so a second offer still built from the old numbers
    // would not match. At level 4 there is a next step, so the result can be dereferenced.
    const Items::Upgrade next = *Items::NextUpgrade(*item);
    EXPECT_EQ(DialogText(), UpgradeOffer("Blade", 4, std::to_string(item->attack).c_str(),
                                         std::to_string(next.attack).c_str(), std::to_string(item->deff).c_str(),
                                         std::to_string(next.deff).c_str(), std::to_string(next.cost).c_str()));
    // The event carries the level reached, 4, not the level 3 the item started from.
    EXPECT_EQ(ParamsOf("upgrade_item"),
              (std::vector<AnalyticsParams>{
                  {{"item_id", std::string("id_Blade")}, {"level", int64_t{4}}, {"success", std::string("success")}}}));
    // The saved file has the new numbers.
    menu().HideDialogPopup();
    // A second Items object reads the file back. The comparison is by field values, as the loaded
    // record is a different object.
    auto reopened = Reopen();
    reopened->LoadInventory();
    EXPECT_EQ(*reopened->GetInventory().at(0), *item);
  }
}

// A price of 1000 makes the upgrade cost 60, so 59 is one short. Level 12 and a failing seed make
// the order visible: a draw taken before the gold check would cost the player the item.
TEST_F(BlacksmithPageTest, TooLittleGoldIsRefusedBeforeAnythingIsDrawn) {
  auto item = Give(MakeItem("Blade", Type::Sword, 10, 0, 12, 1000));
  stats().SetGold(59);
  Open(PageId::Blacksmith);
  scene->random.Seed(kFailingDraw);
  BackpackTile(Blacksmith, 0).Click();
  Confirm();

  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Info(), Phrase("DONT_HAVE_ENOUGH_GOLD"));
  EXPECT_EQ(stats().GetGold(), 59);
  EXPECT_EQ(item->level, 12);
  EXPECT_FALSE(MiniGameShown());
  // A fresh generator with the same seed gives the same next number only if the page has taken
  // nothing from the scene's generator since it was seeded.
  engine::Random probe(kFailingDraw);
  EXPECT_EQ(scene->random.Range(0, 1000), probe.Range(0, 1000));
}

// Level 100 is the top. An item already there gets a message instead of an offer, and one that
// arrives there gets the same message instead of a further offer.
TEST_F(BlacksmithPageTest, MaxedItemsAreRefusedAndA99ReachesTheTopAtOnce) {
  auto top = Give(MakeItem("Old crown", Type::Helmet, 50, 50, 100, 1000));
  auto almost = Give(MakeItem("Fine ring", Type::Ring, 50, 50, 99, 1000));
  Open(PageId::Blacksmith);

  BackpackTile(Blacksmith, 0).Click();
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Info(), Phrase("ITEM_MAXED"));
  // Closed so that the same text seen later must come from the second item's upgrade.
  menu().HideInfoPopup();

  UpgradeWith(BackpackTile(Blacksmith, 1), kWinningDraw);
  EXPECT_EQ(almost->level, 100);
  EXPECT_FALSE(DialogShown());
  // The usual success notice stays away on the last step; the message about the top level takes
  // its place.
  EXPECT_FALSE(menu().GetPopups().blacksmithStatus->ActiveSelf());
  EXPECT_EQ(Info(), Phrase("ITEM_MAXED"));
  EXPECT_EQ(top->level, 100);
}

// The same failing draw is used for every level, so the level alone decides: 9 still upgrades, 10
// loses the item.
TEST_F(BlacksmithPageTest, TheFailingDrawsTakeTheItemOnlyFromLevelTen) {
  const struct {
    int32_t level;
    bool fails;
  } cases[] = {{0, false}, {9, false}, {10, true}, {99, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    while (!items().GetInventory().empty()) items().RemoveItem(0);
    // A neighbour on each side shows whether the item leaves and returns at index 1 rather than at
    // an end of the list.
    Give(MakeItem("Cap", Type::Helmet));
    auto item = Give(MakeItem("Blade", Type::Sword, 10, 0, c.level, 1000));
    Give(MakeItem("Boots", Type::Boots));
    stats().SetGold(1000);
    Open(PageId::Start);
    Open(PageId::Blacksmith);
    // Drops the events gathered so far, so the check for a failed upgrade sees just this round's.
    EventNames();

    UpgradeWith(BackpackTile(Blacksmith, 1), kFailingDraw);

    EXPECT_EQ(stats().GetGold(), 940);  // paid either way
    EXPECT_EQ(MiniGameShown(), c.fails);
    if (c.fails) {
      // The lost record keeps its old level, although the event below reports the level that was
      // tried, one higher.
      EXPECT_EQ(item->level, c.level);
      EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap", "Boots"}));
      // Gone from the file too, at once.
      auto reopened = Reopen();
      reopened->LoadInventory();
      EXPECT_EQ(Names(reopened->GetInventory()), (std::vector<std::string>{"Cap", "Boots"}));
      // The offer is out of the way: the stop button takes the tap.
      EXPECT_FALSE(DialogShown());
      EXPECT_EQ(ParamsOf("upgrade_item"), (std::vector<AnalyticsParams>{{{"item_id", std::string("id_Blade")},
                                                                         {"level", int64_t{c.level + 1}},
                                                                         {"success", std::string("fail")}}}));
      // A full bar wins at every level here, even at 99 where the line is at about 0.96. The round
      // thus ends with the mini-game closed and the item back.
      Stop(1.0f);
    } else {
      EXPECT_EQ(item->level, c.level + 1);
    }
    // Both ways end in the same order: an upgrade never moved the item, and the rescue put it back
    // between its neighbours.
    EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap", "Blade", "Boots"}));
    // Both outcomes can leave a popup open. Closing them keeps the next round's checks from
    // passing on something left over.
    menu().HideDialogPopup();
    menu().HideInfoPopup();
  }
}

TEST_F(BlacksmithPageTest, AWonRescuePutsABackpackItemBackInItsPlaceUnchanged) {
  Give(MakeItem("Cap", Type::Helmet));
  auto item = Give(MakeItem("Blade", Type::Sword, 30, 4, 12, 5000));
  Give(MakeItem("Boots", Type::Boots));
  // A copy by value, since the backpack and this test share one record and comparing that record
  // with itself would hide any change.
  const Items::Item before = *item;
  Open(PageId::Blacksmith);
  UpgradeWith(BackpackTile(Blacksmith, 1), kFailingDraw);
  ASSERT_TRUE(MiniGameShown());
  ParamsOf("upgrade_item");

  Stop(1.0f);

  EXPECT_FALSE(MiniGameShown());
  EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap", "Blade", "Boots"}));
  // Compares pointers: the very same record returns, not a copy of it. The next line compares its
  // fields with those from before the failure.
  EXPECT_EQ(items().GetInventory()[1], item);
  EXPECT_EQ(*item, before);
  EXPECT_EQ(Info(), Phrase("ITEM_RESCUED"));
  EXPECT_EQ(pages.blacksmithBackpack.Slots()[1].ItemPicture().Sprite(), ItemCatalogue::SpritePath(item->sprite));
  // A new offer for the rescued item, whose button upgrades it where it now is.
  EXPECT_TRUE(DialogShown());
  // Here the level is the 12 the item still has, not the 13 that the failed upgrade aimed for.
  EXPECT_EQ(ParamsOf("blacksmith_minigame"),
            (std::vector<AnalyticsParams>{
                {{"item_id", std::string("id_Blade")}, {"level", int64_t{12}}, {"success", std::string("win")}}}));
  scene->random.Seed(kWinningDraw);
  Confirm();
  // The confirmation went to the offer opened by the rescue, so a rise at index 1 shows that this
  // offer points at the restored place.
  EXPECT_EQ(items().GetInventory()[1]->level, 13);
}

TEST_F(BlacksmithPageTest, TheRescueGameStopsOnTheActivateKey) {
  auto item = Give(MakeItem("Blade", Type::Sword, 30, 4, 12, 5000));
  Open(PageId::Blacksmith);
  UpgradeWith(BackpackTile(Blacksmith, 0), kFailingDraw);
  ASSERT_TRUE(MiniGameShown());
  // Set by hand so the key press meets a winning bar, wherever the motion would have been.
  MiniGameSlider().SetValue(1.0f);
  // No key used before: the first press (Enter, a gamepad's south button) stops the bar at once.
  scene->focus.Press(engine::NavKey::Enter);
  EXPECT_FALSE(MiniGameShown());
  EXPECT_EQ(Info(), Phrase("ITEM_RESCUED"));
  EXPECT_EQ(items().GetInventory().front(), item);
}

// At level 12 the line lies near 0.556, so an empty bar loses. The item was already taken out when
// the draw failed; losing simply means it is not handed back.
TEST_F(BlacksmithPageTest, ALostRescueLosesTheItemForGood) {
  Give(MakeItem("Cap", Type::Helmet));
  auto item = Give(MakeItem("Blade", Type::Sword, 30, 4, 12, 5000));
  Open(PageId::Blacksmith);
  UpgradeWith(BackpackTile(Blacksmith, 1), kFailingDraw);
  ParamsOf("upgrade_item");

  Stop(0.0f);

  EXPECT_FALSE(MiniGameShown());
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Info(), Phrase("ITEM_NOT_RESCUED"));
  EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap"}));
  // The second tile, where the item was, must show as empty without the page being opened again.
  EXPECT_TRUE(pages.blacksmithBackpack.Slots()[1].IsEmpty());
  EXPECT_EQ(ParamsOf("blacksmith_minigame"),
            (std::vector<AnalyticsParams>{
                {{"item_id", std::string("id_Blade")}, {"level", int64_t{12}}, {"success", std::string("lose")}}}));
  // A second tap on the stop button, before the panel is gone for the eye, hands nothing over.
  StopButton().Click();
  EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap"}));
}

TEST_F(BlacksmithPageTest, AFailedWornItemLowersTheAttackUntilTheRescuePutsItBack) {
  Give(MakeItem("Ring", Type::Ring, 5, 1));
  Give(MakeItem("Blade", Type::Sword, 50, 8, 20, 5000));
  Give(MakeItem("Cap", Type::Helmet, 0, 3));
  // Each call takes the first backpack item and the rest move up, so three calls with index 0 put
  // on all three, in the order they were given.
  items().EquipItem(0);
  items().EquipItem(0);
  items().EquipItem(0);
  ASSERT_EQ(Names(items().GetEquipped()), (std::vector<std::string>{"Ring", "Blade", "Cap"}));
  // Taken with all three items worn, so the checks below measure the differences and need not know
  // what the level adds.
  const int32_t attack = stats().GetAttack();
  const int32_t defence = stats().GetDefence();
  Open(PageId::Blacksmith);

  UpgradeWith(WornSlot(Blacksmith, "Sword"), kFailingDraw);
  ASSERT_TRUE(MiniGameShown());
  // The loss counts as soon as the draw fails, before the mini-game is decided: 50 attack and 8
  // defence are gone.
  EXPECT_EQ(stats().GetAttack(), attack - 50);
  EXPECT_EQ(stats().GetDefence(), defence - 8);
  // Slots are ordered by item type and the worn list by when each item was put on. The sword is
  // therefore slot 0 here but entry 1 in the list.
  EXPECT_EQ(pages.blacksmithEquipped.Slots()[0].ItemPicture().Sprite(), ItemCatalogue::SpritePath("empty_sword"));

  Stop(1.0f);

  EXPECT_EQ(Names(items().GetEquipped()), (std::vector<std::string>{"Ring", "Blade", "Cap"}));
  EXPECT_EQ(stats().GetAttack(), attack);
  EXPECT_EQ(stats().GetDefence(), defence);
  EXPECT_EQ(pages.blacksmithEquipped.Slots()[0].ItemPicture().Sprite(), ItemCatalogue::SpritePath("sprite_Blade"));
  EXPECT_EQ(pages.blacksmithEquipped.Slots()[0].LevelLabel().Text(), "+20");
  EXPECT_EQ(Info(), Phrase("ITEM_RESCUED"));
  // A worn item goes back to its slot, not into the backpack.
  EXPECT_TRUE(items().GetInventory().empty());

  // Upgraded from the slot, a worn item's gain counts at once.
  scene->random.Seed(kWinningDraw);
  Confirm();
  // A tenth of 50 is 5, giving 55, and the total attack rises by the same 5.
  EXPECT_EQ(items().GetEquipped()[1]->attack, 55);
  EXPECT_EQ(stats().GetAttack(), attack + 5);
}

// The winning value is 0.5 plus 0.465 times level / 100, and the line sits 3.6 units higher per
// level. Level 50 gives 0.5 + 0.2325 = 0.7325 and a height of 180.
TEST_F(BlacksmithPageTest, TheLineAndTheWinningValueRiseWithTheLevel) {
  const struct {
    int32_t level;
    float threshold;
    float lineY;
  } cases[] = {{10, 0.5465f, 36.0f}, {50, 0.7325f, 180.0f}, {99, 0.96035f, 356.4f}, {0, 0.5f, 0.0f}};
  engine::Element& line = scene->root.Find(std::string(ItemPages::MiniGamePanel) + "/Gauge/Slider/Line");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_NEAR(BlacksmithMiniGame::WinThreshold(static_cast<float>(c.level) / 100.0f), c.threshold, 1e-6f);
    for (bool win : {true, false}) {
      while (!items().GetInventory().empty()) items().RemoveItem(0);
      // Made but not put in the backpack, so the list's size afterwards tells whether the game
      // handed the item over.
      auto item = MakeItem("Blade", Type::Sword, 10, 0, c.level);
      // Started directly, because an upgrade at level 0 cannot fail and would never open the game.
      // The null stands for the worn slots, which a backpack item does not use.
      pages.blacksmithMiniGame.StartMiniGame(0, c.level, item, &pages.blacksmithBackpack, nullptr);
      EXPECT_FLOAT_EQ(line.anchoredPosition.y, c.lineY);
      EXPECT_EQ(line.anchoredPosition.x, 0.0f);
      const float threshold = BlacksmithMiniGame::WinThreshold(static_cast<float>(c.level) / 100.0f);
      // Exactly on the line wins; the float just under it does not.
      Stop(win ? threshold : std::nextafter(threshold, 0.0f));
      // The two stops differ by a single float step, which pins the comparison as "at least"
      // rather than "more than".
      EXPECT_EQ(items().GetInventory().size(), win ? 1u : 0u);
      menu().HideDialogPopup();
      menu().HideInfoPopup();
    }
  }
}

TEST_F(BlacksmithPageTest, TheBarRisesAndFallsWithGameTimeUntilStopped) {
  auto item = MakeItem("Blade", Type::Sword, 10, 0, 50);
  Open(PageId::Blacksmith);
  pages.blacksmithMiniGame.StartMiniGame(0, 50, item, &pages.blacksmithBackpack, nullptr);
  engine::Slider& slider = MiniGameSlider();
  engine::Element& fill = scene->root.Find(std::string(ItemPages::MiniGamePanel) + "/Gauge/Slider/Fill");
  // The bar starts empty, so the rise comes first and an immediate stop loses.
  EXPECT_EQ(slider.Value(), 0.0f);

  float highest = 0.0f;
  bool fellBack = false;
  for (int frame = 0; frame < 2 * 60; ++frame) {  // two seconds: a rise, a fall and more
    scene->Frame();
    const float value = slider.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    // The fill's height is the value's share of the slider's height: at 0.5 it covers half.
    EXPECT_FLOAT_EQ(fill.sizeDelta.y, value * slider.sizeDelta.y);
    highest = std::max(highest, value);
    // A low value counts just after a peak has been seen; otherwise the empty bar of the first
    // frames would pass as a fall.
    fellBack = fellBack || (highest > 0.98f && value < 0.05f);
  }
  EXPECT_GT(highest, 0.98f);
  EXPECT_TRUE(fellBack);

  // Paused, the bar holds still.
  scene->frameLoop.SetPaused(true);
  // Read after the pause has begun, so the half second that follows must leave it exactly as it
  // is.
  const float held = slider.Value();
  scene->Run(0.5);
  EXPECT_EQ(slider.Value(), held);
  scene->frameLoop.SetPaused(false);

  // The real tap on the stop button reaches it through the overlay and ends the motion.
  std::ostringstream out;
  Console console(*scene.scene, out);
  EXPECT_TRUE(console.Execute("tap BSMiniGame/Panel/Stop")) << out.str();
  EXPECT_FALSE(MiniGameShown());
  // Read after the tap, as the bar may have moved up to that moment. Half a second of running time
  // must not move it further.
  const float stopped = slider.Value();
  scene->Run(0.5);
  EXPECT_EQ(slider.Value(), stopped);
}

}  // namespace
}  // namespace vornak
