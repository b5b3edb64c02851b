// The inventory operations: equipping and unequipping, room, look-ups, removal by name, upgrades,
// random draws and the numbers of the selling and upgrade rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

#include "engine/Random.h"
#include "items/Items.h"
#include "items/ItemsFixture.h"
#include "services/GameServiceIds.h"
#include "state/StatsController.h"

namespace vornak {
namespace {

using test::MakeItem;
using test::Names;

// Exercises Items through its public operations on a scene with its own save folder, random source
// and statistics. Each test starts with a component built over a four-record catalogue, with both
// inventory files loaded, and then fills the backpack and the worn list by hand. Results are
// checked in three places: the lists and the shared item records, the totals kept by the scene's
// StatsController, and a second component that reads the same save files again. Totals follow the
// worn list only once they are recomputed, so tests that insert worn items directly call
// RefreshCurrentStats before relying on them.
class ItemsTest : public test::ItemsFixture {
 protected:
  ItemsTest() {
    // "Short sword" appears twice with different attack, so a test can tell the first match from
    // the second. The ring's minimum level of 12 lies just beyond the 1 + 10 that a level 1 player
    // reaches.
    catalogue = test::MakeCatalogue({MakeItem("Short sword", Type::Sword, 7, 0, 0, 160, 1),
                                     MakeItem("Leather cap", Type::Helmet, 0, 4, 0, 160, 1),
                                     MakeItem("Rusted ring", Type::Ring, 14, 7, 0, 4200, 12),
                                     MakeItem("Short sword", Type::Sword, 99, 0, 0, 1, 1)});
    // The list is passed by value but its pointers still lead to the same records, so look-ups can
    // be compared with the fixture's catalogue by address.
    items = Reopen(catalogue);
    items->LoadInventory();
    items->LoadEquippedInventory();
  }

  Items::ItemList catalogue;
  std::unique_ptr<Items> items;
};

TEST_F(ItemsTest, EquippingOverAWornItemSwapsItIntoTheTappedPlace) {
  auto oldSword = MakeItem("Old sword", Type::Sword, 7);
  auto ring = MakeItem("Ring", Type::Ring, 2, 1);
  auto newSword = MakeItem("New sword", Type::Sword, 25, 3);
  items->AddItem(MakeItem("Spare sword", Type::Sword, 10));
  items->AddItem(MakeItem("Cap", Type::Helmet, 0, 4));
  items->AddItem(newSword);
  items->AddItem(MakeItem("Boots", Type::Boots, 0, 2));
  items->InsertEquippedItem(0, oldSword);
  items->InsertEquippedItem(1, ring);
  // Sets the baseline for the swap: attack 7 + 2 and defence 0 + 1.
  items->RefreshCurrentStats();
  ASSERT_EQ(stats().GetEquipmentAttack(), 9);
  ASSERT_EQ(stats().GetDefence(), 1);

  // The new sword leaves backpack index 2 and the old sword takes that index, so Boots stays at 3.
  // In the worn list the old sword's entry is removed and the new one goes to the end, behind the
  // ring.
  items->EquipItem(2);

  EXPECT_EQ(Names(items->GetInventory()), (std::vector<std::string>{"Spare sword", "Cap", "Old sword", "Boots"}));
  EXPECT_EQ(Names(items->GetEquipped()), (std::vector<std::string>{"Ring", "New sword"}));
  // The same records moved, not copies.
  EXPECT_EQ(items->GetInventory()[2], oldSword);
  EXPECT_EQ(items->GetEquipped()[1], newSword);
  EXPECT_EQ(stats().GetEquipmentAttack(), 9 + 25 - 7);
  EXPECT_EQ(stats().GetDefence(), 1 + 3);

  // A second component reads the save folder, so equal lists show that the swap was written to
  // both files.
  auto again = Reloaded();
  EXPECT_EQ(Names(again->GetInventory()), Names(items->GetInventory()));
  EXPECT_EQ(Names(again->GetEquipped()), Names(items->GetEquipped()));
}

TEST_F(ItemsTest, EquippingIntoAnEmptySlotMovesTheItemAcross) {
  items->AddItem(MakeItem("Cap", Type::Helmet, 0, 4));
  items->AddItem(MakeItem("Ring", Type::Ring, 3, 2));
  items->InsertEquippedItem(0, MakeItem("Sword", Type::Sword, 10));

  items->EquipItem(1);

  EXPECT_EQ(Names(items->GetInventory()), (std::vector<std::string>{"Cap"}));
  EXPECT_EQ(Names(items->GetEquipped()), (std::vector<std::string>{"Sword", "Ring"}));
  EXPECT_EQ(stats().GetEquipmentAttack(), 13);
  EXPECT_EQ(stats().GetDefence(), 2);
  // The character's own attack adds 5 to the 13 from equipment.
  EXPECT_EQ(stats().GetAttack(), 5 + 13);
}

TEST_F(ItemsTest, UnequippingAppendsToTheBackpackAndRecomputesTotals) {
  items->AddItem(MakeItem("Sword", Type::Sword, 10));
  items->AddItem(MakeItem("Cap", Type::Helmet, 0, 4));
  items->AddItem(MakeItem("Ring", Type::Ring, 3, 2));
  items->EquipItem(0);  // Sword leaves the front of the backpack
  // Sword has left the front, which moved Ring from index 2 to 1.
  items->EquipItem(1);  // Ring
  ASSERT_EQ(stats().GetEquipmentAttack(), 13);

  // Worn indexes follow the order of equipping and not the slot type; Sword is at 0 because it was
  // put on first.
  items->UnequipItem(0);

  EXPECT_EQ(Names(items->GetInventory()), (std::vector<std::string>{"Cap", "Sword"}));
  EXPECT_EQ(Names(items->GetEquipped()), (std::vector<std::string>{"Ring"}));
  EXPECT_EQ(stats().GetEquipmentAttack(), 3);
  EXPECT_EQ(stats().GetDefence(), 2);
  EXPECT_EQ(Names(Reloaded()->GetInventory()), (std::vector<std::string>{"Cap", "Sword"}));
}

TEST_F(ItemsTest, TotalsThatPassAnIntStopAtItsTop) {
  // The attack sum would be 100 past the top of an int and is held there. Defence is summed on its
  // own and still gives 5 + 5.
  items->InsertEquippedItem(0, MakeItem("Huge sword", Type::Sword, std::numeric_limits<int32_t>::max(), 5));
  items->InsertEquippedItem(1, MakeItem("Huge ring", Type::Ring, 100, 5));
  items->RefreshCurrentStats();
  EXPECT_EQ(stats().GetEquipmentAttack(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(stats().GetDefence(), 10);
}

TEST_F(ItemsTest, EmptySlotsCountsDownFromFiftyAndGoesNegative) {
  const struct {
    int held;
    int32_t empty;
  } cases[] = {{0, 50}, {1, 49}, {49, 1}, {50, 0}, {51, -1}};
  for (const auto& c : cases) {
    auto fresh = Reopen();
    // AddItem does not refuse the fifty-first item, so the room has to be checked by whoever adds.
    for (int i = 0; i < c.held; ++i) fresh->AddItem(MakeItem("Stone", Type::Ring));
    EXPECT_EQ(fresh->EmptySlots(), c.empty) << c.held << " items";
    // Clears the saved backpack so that no case leaves its items in the folder for the next.
    scene->dataFolder.Delete(InventoryFiles::Backpack);
  }
}

TEST_F(ItemsTest, SalePriceIsAQuarterTruncated) {
  const struct {
    int64_t price;
    int64_t sale;
  } cases[] = {{3, 0}, {10, 2}, {0, 0}, {4, 1}, {(int64_t{1} << 40) + 3, int64_t{1} << 38}};
  // Whole-number division drops the remainder: 3 sells for 0 and 10 for 2. The last price shows
  // that the sum is done in 64 bits, as its quarter, 2 to the power 38, is too large for an int.
  for (const auto& c : cases) {
    EXPECT_EQ(Items::SalePrice(*MakeItem("Thing", Type::Ring, 0, 0, 0, c.price)), c.sale) << c.price;
  }
}

TEST_F(ItemsTest, UpgradeStepRaisesPriceByATenthRoundedToEven) {
  const struct {
    int64_t price;
    int64_t newPrice;
    int64_t cost;
  } cases[] = {
      {1000, 1100, 60},
      {25, 27, 1},  // 2.5 rounds to 2
      {35, 39, 2},  // 3.5 rounds to 4
      {5, 5, 0},    // 0.5 rounds to 0: free, and never grows
      {0, 0, 0},
      // The price goes through a float (1e12 becomes 999999995904) and the step is a float product;
      // a cost past what an int holds is capped there while the price still rises by the full step.
      {1'000'000'000'000, 1'099'999'997'952, std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    auto next = Items::NextUpgrade(*MakeItem("Thing", Type::Sword, 0, 0, 0, c.price));
    ASSERT_TRUE(next) << c.price;
    // In the largest case the step of 99,999,997,952 comes from single precision, but it is added
    // to the exact price: 1,000,000,000,000 plus the step gives 1,099,999,997,952.
    EXPECT_EQ(next->price, c.newPrice) << c.price;
    EXPECT_EQ(next->cost, c.cost) << c.price;
  }
  auto cheap = MakeItem("Cheap", Type::Sword, 0, 0, 0, 5);
  // Only the price is carried over. The level stays 0, so NextUpgrade returns a value each time
  // and can be dereferenced without a check.
  for (int i = 0; i < 99; ++i) cheap->price = Items::NextUpgrade(*cheap)->price;
  EXPECT_EQ(cheap->price, 5);
}

TEST_F(ItemsTest, UpgradeStepGrowsStatsByATenthRoundedUp) {
  const struct {
    int32_t before;
    int32_t after;
  } cases[] = {{10, 11},   {11, 13},
               {1, 2},     {0, 0},
               {100, 110},  // 100 × 1.1 is exactly 110 once rounded to single precision
               {101, 112}, {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}};
  // Any fraction rounds up: 11 gives 12.1 and so 13, and 101 gives 111.1 and so 112. Zero never
  // grows, and the largest int stays where it is instead of wrapping.
  for (const auto& c : cases) EXPECT_EQ(Items::UpgradedStat(c.before), c.after) << c.before;
  auto next = Items::NextUpgrade(*MakeItem("Thing", Type::Sword, 10, 11, 7, 1000));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->level, 8);
  EXPECT_EQ(next->attack, 11);
  EXPECT_EQ(next->deff, 13);
}

TEST_F(ItemsTest, LevelNinetyNineUpgradesOnceMoreAndIsThenMaxed) {
  auto item = MakeItem("Thing", Type::Sword, 10, 0, 99, 1000);
  auto last = Items::NextUpgrade(*item);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->level, Items::MaxUpgrade);
  // NextUpgrade only computes the next state, so the new level has to be stored in the item by
  // hand.
  item->level = last->level;
  EXPECT_FALSE(Items::NextUpgrade(*item));
  // A level beyond the maximum is refused as well, so the limit is not a test for exactly 100.
  item->level = 140;
  EXPECT_FALSE(Items::NextUpgrade(*item));
}

TEST_F(ItemsTest, UpgradesChangeTheSharedRecordSaveAndReport) {
  auto held = MakeItem("Blade", Type::Sword, 10, 2, 4, 1000);
  auto worn = MakeItem("Helm", Type::Helmet, 0, 6, 9, 500);
  items->AddItem(held);
  items->InsertEquippedItem(0, worn);
  items->RefreshCurrentStats();

  // After the index come the new level, attack, defence and price. They are final values that
  // replace the old ones, not amounts to add.
  items->UpgradeItem(0, 5, 11, 3, 1100);
  items->UpgradeEquippedItem(0, 10, 0, 7, 550);

  // The test's own pointers see the new values, so the lists hold these very records. The
  // comparison covers whole records, and MakeItem derives id and sprite from the name, so the name
  // must be the same.
  EXPECT_EQ(*held, *MakeItem("Blade", Type::Sword, 11, 3, 5, 1100));
  EXPECT_EQ(*worn, *MakeItem("Helm", Type::Helmet, 0, 7, 10, 550));
  // The equipped upgrade leaves the totals to the caller's RefreshCurrentStats.
  EXPECT_EQ(stats().GetDefence(), 6);
  auto again = Reloaded();
  EXPECT_EQ(*again->GetInventory()[0], *held);
  EXPECT_EQ(*again->GetEquipped()[0], *worn);
  const std::pair<std::string, double> report{AchievementIds::kUpgradeItem, 100.0};
  // Each of the two upgrades, held and worn, sends its own report of full progress.
  EXPECT_EQ(services.progress_, (std::vector<std::pair<std::string, double>>{report, report}));
}

TEST_F(ItemsTest, CountMaxUpgradedCountsLevelHundredInBothLists) {
  items->AddItem(MakeItem("A", Type::Sword, 0, 0, 100));
  items->AddItem(MakeItem("B", Type::Sword, 0, 0, 99));
  items->AddItem(MakeItem("C", Type::Sword, 0, 0, 101));
  items->InsertEquippedItem(0, MakeItem("D", Type::Ring, 0, 0, 100));
  items->InsertEquippedItem(1, MakeItem("E", Type::Helmet, 0, 0, 0));
  // A and D count. B at 99 and C at 101 do not, because the level must be exactly 100.
  EXPECT_EQ(items->CountMaxUpgraded(), 2);
}

TEST_F(ItemsTest, CheckHaveItemLooksForNameAndExactLevelInTheBackpackOnly) {
  items->AddItem(MakeItem("Short sword", Type::Sword, 7, 0, 14));
  items->InsertEquippedItem(0, MakeItem("Short sword", Type::Sword, 7, 0, 15));
  // The name must match in full and in case, and the level must be equal; a higher level does not
  // stand in for a lower one.
  const struct {
    const char* name;
    int32_t level;
    bool found;
  } cases[] = {{"Short sword", 14, true},
               {"Short sword", 15, false},  // only the equipped one is at 15
               {"Short sword", 13, false},
               {"short sword", 14, false},
               {"Short swor", 14, false}};
  for (const auto& c : cases) EXPECT_EQ(items->CheckHaveItem(c.name, c.level), c.found) << c.name << " " << c.level;
}

TEST_F(ItemsTest, DeleteItemWithNameRemovesOnlyTheFirstMatch) {
  auto first = MakeItem("Short sword", Type::Sword, 7, 0, 15);
  auto second = MakeItem("Short sword", Type::Sword, 8, 0, 15);
  items->AddItem(MakeItem("Short sword", Type::Sword, 7, 0, 14));
  items->AddItem(first);
  items->AddItem(MakeItem("Cap", Type::Helmet));
  items->AddItem(second);

  items->DeleteItemWithName("Short sword", 15);

  ASSERT_EQ(items->GetInventory().size(), 3u);
  EXPECT_EQ(items->GetInventory()[0]->level, 14);
  // Both level 15 swords share name and level, so only the address tells which was removed. The
  // level 14 sword in front was passed over, and the second match moved from index 3 to 2.
  EXPECT_EQ(items->GetInventory()[2], second);
  EXPECT_EQ(Reloaded()->GetInventory().size(), 3u);
}

TEST_F(ItemsTest, DeleteItemWithNameWithoutAMatchWritesNothing) {
  // Nothing has been added through this component, so a backpack file could only come from the
  // delete call.
  auto fresh = Reopen();
  fresh->DeleteItemWithName("Short sword", 15);
  EXPECT_TRUE(fresh->GetInventory().empty());
  EXPECT_FALSE(FileExists(InventoryFiles::Backpack));
}

TEST_F(ItemsTest, CatalogueLookUpsFindTheFirstMatch) {
  EXPECT_EQ(items->GetItemIdByName("Rusted ring"), 2);
  EXPECT_EQ(items->GetItemIdByName("Short sword"), 0);
  // An unknown name gives 0, which is also the index of the first record. A caller that must tell
  // the two apart can use GetItemByName, which returns null.
  EXPECT_EQ(items->GetItemIdByName("Nothing like it"), 0);
  EXPECT_EQ(items->GetItemByName("Short sword"), catalogue[0]);
  EXPECT_EQ(items->GetItemByName("rusted ring"), nullptr);
  EXPECT_EQ(items->GetItemById("id_Leather cap"), catalogue[1]);
  EXPECT_EQ(items->GetItemById("missing"), nullptr);
  // Unlike the look-ups by name, this returns every match, in catalogue order.
  EXPECT_EQ(items->GetItemsByCategory(Type::Sword), (Items::ItemList{catalogue[0], catalogue[3]}));
  EXPECT_TRUE(items->GetItemsByCategory(Type::Boots).empty());
  EXPECT_EQ(items->GetItem(1), catalogue[1]);
  EXPECT_THROW(items->GetItem(4), std::out_of_range);
}

TEST_F(ItemsTest, BoughtItemIsACopyThatUpgradesAlone) {
  items->BuyItem(2);
  ASSERT_EQ(items->GetInventory().size(), 1u);
  EXPECT_EQ(*items->GetInventory()[0], *catalogue[2]);
  // These are the numbers of one regular step: 14 grows to 15.4 and so 16, 7 to 7.7 and so 8, and
  // 4200 gains 420. The catalogue record must keep its old values.
  items->UpgradeItem(0, 1, 16, 8, 4620);
  EXPECT_EQ(catalogue[2]->level, 0);
  EXPECT_EQ(catalogue[2]->attack, 14);
  EXPECT_EQ(catalogue[2]->price, 4200);
}

TEST_F(ItemsTest, RandomItemIsAFreshCopyWithinReach) {
  std::set<std::string> seen;
  // Three records qualify for level 1, so with 400 draws it is practically impossible to miss one
  // by chance.
  for (int draw = 0; draw < 400; ++draw) {
    auto item = items->GetRandomItem(1);
    ASSERT_LE(item->min_lvl, 11);
    EXPECT_EQ(std::count(catalogue.begin(), catalogue.end(), item), 0) << "a catalogue record was handed out";
    // The attack is part of the key because two records share the name "Short sword".
    seen.insert(item->name + "/" + std::to_string(item->attack));
  }
  // Every qualifying record can be drawn, the low ones included.
  EXPECT_EQ(seen, (std::set<std::string>{"Short sword/7", "Leather cap/0", "Short sword/99"}));
  // One level higher the reach is 12, which lets the ring in too.
  EXPECT_EQ(items->GetRandomItem(2)->min_lvl <= 12, true);
}

TEST_F(ItemsTest, RandomItemRedrawsUntilAnEntryQualifies) {
  // The same seed replayed: the result is the first drawn index whose minimum level is in reach.
  for (uint64_t seed : {1u, 7u, 99u, 2024u}) {
    // Items draws from the scene's generator, so seeding it like the replay makes both produce the
    // same sequence.
    scene->random.Seed(seed);
    engine::Random replay(seed);
    int32_t index = 0;
    do {
      index = replay.Range(0, static_cast<int32_t>(catalogue.size()));
    } while (catalogue[static_cast<size_t>(index)]->min_lvl > 1 + 10);
    // The drawn item is a copy and is compared by value; the two swords differ in attack and
    // price, so a wrong index would still show.
    EXPECT_EQ(*items->GetRandomItem(1), *catalogue[static_cast<size_t>(index)]) << seed;
    // Nothing more was drawn than the rule needs.
    EXPECT_EQ(scene->random.Range(0, 1000000), replay.Range(0, 1000000)) << seed;
  }
}

TEST_F(ItemsTest, RandomItemRefusesALevelNothingFits) {
  // The reach is -20 + 10 = -10, below every minimum level. Drawing again until something fits
  // would never end, so the call throws.
  EXPECT_THROW(items->GetRandomItem(-20), std::logic_error);
  // Adding 10 to the largest int must not wrap to a negative reach, which would refuse every
  // record. Here all of them qualify, the highest asking for 12.
  EXPECT_LE(items->GetRandomItem(std::numeric_limits<int32_t>::max())->min_lvl, 12);
}

TEST_F(ItemsTest, IndexesOutsideTheListsAreRefused) {
  items->AddItem(MakeItem("Cap", Type::Helmet));
  // With one item held, index 1 is the first one past the end.
  EXPECT_THROW(items->RemoveItem(1), std::out_of_range);
  EXPECT_THROW(items->RemoveEquippedItem(0), std::out_of_range);
  EXPECT_THROW(items->EquipItem(-1), std::out_of_range);
  EXPECT_THROW(items->InsertItem(3, MakeItem("Ring", Type::Ring)), std::out_of_range);
  EXPECT_THROW(items->AddItem(nullptr), std::invalid_argument);
  // None of the refused calls may leave a partial change behind.
  EXPECT_EQ(Names(items->GetInventory()), (std::vector<std::string>{"Cap"}));
}

}  // namespace
}  // namespace vornak
