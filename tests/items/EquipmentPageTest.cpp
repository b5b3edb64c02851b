// The equipment page: the backpack grid in its details-and-equip mode, the nine equipment slots
// and the stats panel, driven through their tiles and the dialog's button.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollArea.h"
#include "items/ItemCatalogue.h"
#include "items/ItemPagesFixture.h"
#include "services/Localisation.h"
#include "state/StatsController.h"

namespace vornak {
namespace {

using test::MakeItem;
using test::Names;

// Helpers to find a worn slot by its name, read the stats label and equip through the dialog, for
// tests that check lists, stats and pictures after the same tap.
class EquipmentPageTest : public test::ItemPagesFixture {
 protected:
  // kItemSlots and the page's slots share one order, that of the item types, so an index found in
  // the first is valid in the second. An unknown name throws, so a mistyped one cannot pass
  // unnoticed.
  const ItemSlot& Slot(const char* type) {
    for (size_t t = 0; t < Items::TypesCount; ++t)
      if (std::string(kItemSlots[t].tileName) == type) return pages.equipmentSlots.Slots()[t];
    throw std::out_of_range(type);
  }
  std::string StatsText() { return scene->root.Get<engine::Label>(std::string(Equipment) + "/Worn/Stats/Text").Text(); }
  // After a successful equip the backpack closes the gap, so repeated calls with index 0 put on
  // one item after another. If the worn slot was taken, the old item fills the gap instead.
  void EquipFromTile(int index) {
    BackpackTile(Equipment, index).Click();
    Confirm();
  }
};

// The swap must not shift the other tiles: the old sword takes the place the new one left, between
// the cap and the boots.
TEST_F(EquipmentPageTest, EquippingOverAWornSwordPutsItAtTheTappedTile) {
  Give(MakeItem("Old sword", Type::Sword, 7, 0));
  Give(MakeItem("Ring", Type::Ring, 2, 1));
  Give(MakeItem("Cap", Type::Helmet, 0, 4));
  auto newSword = Give(MakeItem("New sword", Type::Sword, 25, 3, 4));
  Give(MakeItem("Boots", Type::Boots, 0, 2));
  Open(PageId::Equipment);
  EquipFromTile(0);  // old sword
  EquipFromTile(0);  // ring
  ASSERT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap", "New sword", "Boots"}));
  // Measured with the old sword and the ring already worn, so the differences below belong to the
  // swap alone.
  const int32_t attackBefore = stats().GetAttack();
  const int32_t defenceBefore = stats().GetDefence();
  // Drops the events of the first two equips; the check at the end expects exactly one.
  scene->recordedEvents.TakeEvents();

  BackpackTile(Equipment, 1).Click();
  EXPECT_EQ(DialogText(), scene->localisation.Format("ITEM_INFO", {"New sword", int64_t{4}, "25", "3", int64_t{1}}));
  EXPECT_EQ(DialogButtonText(), Phrase("EQUIP"));
  Confirm();

  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap", "Old sword", "Boots"}));
  // The old sword stood first in the worn list. It is taken out and the new one goes to the end,
  // so the ring is now in front.
  EXPECT_EQ(Names(items().GetEquipped()), (std::vector<std::string>{"Ring", "New sword"}));
  // The old sword's 7 leaves as the new one's 25 arrives, a gain of 18. Defence gains the full 3,
  // because the old sword had none.
  EXPECT_EQ(stats().GetAttack(), attackBefore + 25 - 7);
  EXPECT_EQ(stats().GetDefence(), defenceBefore + 3);
  // The grid, the slot and the panel show the new state.
  EXPECT_EQ(pages.equipmentBackpack.Slots()[1].ItemPicture().Sprite(), ItemCatalogue::SpritePath("sprite_Old sword"));
  EXPECT_EQ(Slot("Sword").ItemPicture().Sprite(), ItemCatalogue::SpritePath(newSword->sprite));
  EXPECT_EQ(Slot("Sword").LevelLabel().Text(), "+4");
  EXPECT_TRUE(Slot("Sword").LevelLabel().ActiveSelf());
  EXPECT_EQ(StatsText(), scene->localisation.Format(
                             "EQ_STATS", {std::to_string(attackBefore + 18), std::to_string(defenceBefore + 3)}));
  const auto events = scene->recordedEvents.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "equip_item");
  EXPECT_EQ(events[0].params, (AnalyticsParams{{"item_id", std::string("id_New sword")},
                                               {"level", int64_t{4}},
                                               {"attack", int64_t{25}},
                                               {"defence", int64_t{3}}}));
}

// Unlike a swap, taking an item off does not return it to the place it came from: the ring was
// first and comes back last.
TEST_F(EquipmentPageTest, UnequippingAppendsToTheBackpackAndRestoresThePlaceholder) {
  Give(MakeItem("Ring", Type::Ring, 3, 2, 6));
  Give(MakeItem("Cap", Type::Helmet));
  Give(MakeItem("Boots", Type::Boots));
  Open(PageId::Equipment);
  EquipFromTile(0);
  ASSERT_EQ(Slot("Ring").ItemPicture().Sprite(), ItemCatalogue::SpritePath("sprite_Ring"));
  // Forgets the equip event, leaving the record for the one that follows.
  EventNames();

  WornSlot(Equipment, "Ring").Click();
  EXPECT_EQ(DialogText(), scene->localisation.Format("ITEM_INFO_UNEQUIP", {"Ring", int64_t{6}, "3", "2", int64_t{1}}));
  EXPECT_EQ(DialogButtonText(), Phrase("UNEQUIP"));
  Confirm();

  EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Cap", "Boots", "Ring"}));
  EXPECT_TRUE(items().GetEquipped().empty());
  // This part of the attack comes from worn items alone, so it is zero again once nothing is worn.
  EXPECT_EQ(stats().GetEquipmentAttack(), 0);
  EXPECT_EQ(Slot("Ring").ItemPicture().Sprite(), ItemCatalogue::SpritePath("empty_ring"));
  EXPECT_FALSE(Slot("Ring").LevelLabel().ActiveSelf());
  // An empty slot has no listener left, so tapping the placeholder cannot offer to take off an
  // item that is gone.
  EXPECT_EQ(WornSlot(Equipment, "Ring").ListenerCount(), 0u);
  EXPECT_EQ(pages.equipmentBackpack.Slots()[2].ItemPicture().Sprite(), ItemCatalogue::SpritePath("sprite_Ring"));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"unequip_item"}));
}

// The backpack holds 50. With 49 inside, the sword takes the last place; with 50, it has to stay
// on.
TEST_F(EquipmentPageTest, UnequippingNeedsAFreeBackpackSlot) {
  const struct {
    int backpack;
    bool unequipped;
  } cases[] = {{49, true}, {50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backpack);
    // Each case gets a scene of its own, so no item, stat or open popup carries over from the
    // other.
    test::TestScene fresh;
    ItemPages& freshPages = fresh->itemPages;
    fresh->statsController.AcceptTOS(true);
    fresh->Load();
    // Runs past the start-up load, which comes one second in, before the test changes the lists.
    fresh->Run(1.5);
    Items& freshItems = fresh->items;
    freshItems.AddItem(MakeItem("Sword", Type::Sword, 40));
    // Put on before the backpack is filled, so the sword takes none of the places counted below.
    freshItems.EquipItem(0);
    while (static_cast<int>(freshItems.GetInventory().size()) < c.backpack)
      freshItems.AddItem(MakeItem("Cap", Type::Helmet));
    fresh->menuController.GoToMenu(PageId::Equipment);
    fresh->Run(0.6);

    fresh->root.Get<engine::Button>(std::string(Equipment) + "/Worn/Slots/Sword").Click();
    // The fixture's own Confirm works on the fixture's scene, so this scene's button is pressed
    // directly.
    fresh->menuController.GetPopups().DialogPopupBtn->Click();

    const auto& popups = fresh->menuController.GetPopups();
    EXPECT_FALSE(popups.DialogPopup->ActiveSelf());
    EXPECT_EQ(freshItems.GetEquipped().empty(), c.unequipped);
    // Full in both cases: 49 caps and the sword, or 50 caps with the sword still worn.
    EXPECT_EQ(freshItems.EmptySlots(), 0);
    EXPECT_EQ(fresh->statsController.GetEquipmentAttack(), c.unequipped ? 0 : 40);
    // The dialog closes either way; the message is what tells the player that the item was
    // refused.
    EXPECT_EQ(popups.InfoPopup->ActiveSelf(), !c.unequipped);
    if (!c.unequipped) EXPECT_EQ(popups.InfoPopupText->Text(), fresh->localisation.Get("BACKPACK_FULL"));
    EXPECT_EQ(freshPages.equipmentSlots.Slots()[0].ItemPicture().Sprite(),
              ItemCatalogue::SpritePath(c.unequipped ? "empty_sword" : "sprite_Sword"));
  }
}

// The helmet asks for level 20, the last number given, while the character is still below it. The
// mark is a warning: the tile can still be tapped, and the refusal comes at the confirmation.
TEST_F(EquipmentPageTest, ATooHighItemIsMarkedCanBeInspectedAndIsRefused) {
  Give(MakeItem("Grand helm", Type::Helmet, 0, 30, 2, 5000, 20));
  Give(MakeItem("Cap", Type::Helmet, 0, 1, 0, 100, 1));
  Open(PageId::Equipment);
  EXPECT_TRUE(pages.equipmentBackpack.Slots()[0].LockedMarker().ActiveSelf());
  EXPECT_FALSE(pages.equipmentBackpack.Slots()[1].LockedMarker().ActiveSelf());

  BackpackTile(Equipment, 0).Click();
  EXPECT_TRUE(DialogShown());
  Confirm();

  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Info(), Phrase("LEVEL_TOO_LOW"));
  // A refused item keeps its place in the list; it is not taken out and added again at the end.
  EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Grand helm", "Cap"}));
  EXPECT_TRUE(items().GetEquipped().empty());
  // The whole event record is empty, so neither looking at the item nor being refused is reported.
  EXPECT_TRUE(EventNames().empty());

  // At the item's level the same tile equips it.
  stats().SetLevel(20);
  // The mark is checked after a new showing of the page, with the level raised in the meantime.
  Open(PageId::Start);
  Open(PageId::Equipment);
  EXPECT_FALSE(pages.equipmentBackpack.Slots()[0].LockedMarker().ActiveSelf());
  // Reaching the level exactly is enough: 20 against 20 passes.
  EquipFromTile(0);
  EXPECT_EQ(Names(items().GetEquipped()), (std::vector<std::string>{"Grand helm"}));
}

TEST_F(EquipmentPageTest, TilesFollowTheBackpackAndEmptyOnesTakeNoTaps) {
  Open(PageId::Equipment);
  // Held by reference over all three showings, so the checks below look at the same tiles as they
  // are filled and cleared.
  const auto& tiles = pages.equipmentBackpack.Slots();
  ASSERT_EQ(tiles.size(), 50u);
  for (const ItemSlot& tile : tiles) {
    EXPECT_TRUE(tile.IsEmpty());
    EXPECT_EQ(tile.Tile().ListenerCount(), 0u);
  }
  for (size_t t = 0; t < Items::TypesCount; ++t) {
    const ItemSlot& slot = pages.equipmentSlots.Slots()[t];
    EXPECT_EQ(slot.ItemPicture().Sprite(), ItemCatalogue::SpritePath(kItemSlots[t].emptySprite));
    // A worn slot with nothing in it does not count as empty, because it shows a placeholder
    // picture. A backpack tile without an item shows nothing and does.
    EXPECT_FALSE(slot.IsEmpty());
    EXPECT_FALSE(slot.LevelLabel().ActiveSelf());
    EXPECT_EQ(slot.Tile().ListenerCount(), 0u);
  }

  FillBackpack(50);
  Open(PageId::Start);
  Open(PageId::Equipment);
  for (const ItemSlot& tile : tiles) {
    EXPECT_FALSE(tile.IsEmpty());
    EXPECT_EQ(tile.LevelLabel().Text(), "+0");
    // Exactly one listener although the page has now been shown twice. A tile that gathered one
    // per showing would open its offer several times for one tap.
    EXPECT_EQ(tile.Tile().ListenerCount(), 1u);
  }

  // Emptied from elsewhere (the ruins and tasks take items too): the next showing clears the tiles.
  while (!items().GetInventory().empty()) items().RemoveItem(0);
  Open(PageId::Start);
  Open(PageId::Equipment);
  for (const ItemSlot& tile : tiles) {
    EXPECT_TRUE(tile.IsEmpty());
    EXPECT_FALSE(tile.LevelLabel().ActiveSelf());
    EXPECT_EQ(tile.Tile().ListenerCount(), 0u);
  }
}

// Taps go through the console by path, which needs the tile to be visible and uncovered; calling
// Click on the button would skip that.
TEST_F(EquipmentPageTest, EveryTileTakesARealTapOnceScrolledIntoView) {
  FillBackpack(49);
  Give(MakeItem("Last ring", Type::Ring, 9, 9));
  Open(PageId::Equipment);
  auto& scroll = scene->root.Get<engine::ScrollArea>(std::string(Equipment) + "/Backpack/Scroll");
  std::ostringstream out;
  Console console(*scene.scene, out);
  const std::string grid = "EQGUI/Content/Equipment/Backpack/Scroll/Grid/";

  // Out of view at first: the viewport clips it.
  EXPECT_FALSE(console.Execute("tap " + grid + "49"));
  // A vertical position of 1 is the bottom end of the grid, where the last tile is, and 0 is the
  // top.
  scroll.SetNormalizedPosition({0.0f, 1.0f});
  ASSERT_TRUE(console.Execute("tap " + grid + "49")) << out.str();
  EXPECT_EQ(DialogText(), scene->localisation.Format("ITEM_INFO", {"Last ring", int64_t{0}, "9", "9", int64_t{1}}));
  // Confirmed by a real tap too, so the dialog's button must be reachable above the page.
  ASSERT_TRUE(console.Execute("tap DialogPopup/Panel/Button")) << out.str();
  EXPECT_EQ(Names(items().GetEquipped()), (std::vector<std::string>{"Last ring"}));

  scroll.SetNormalizedPosition({0.0f, 0.0f});
  // This tap can succeed only if the dialog has closed and the grid has scrolled back up.
  ASSERT_TRUE(console.Execute("tap " + grid + "0")) << out.str();
  EXPECT_TRUE(DialogShown());
  // Tiles are touch targets of a finger's size.
  EXPECT_GE(pages.equipmentBackpack.Slots()[0].Tile().sizeDelta.y, 120.0f);
}

TEST_F(EquipmentPageTest, TheStatsPanelShowsCompactTotalsWithTheLevelPart) {
  Give(MakeItem("Heavy axe", Type::Sword, 1500, 0));
  Give(MakeItem("Tower shield", Type::Shield, 0, 2350));
  Open(PageId::Equipment);
  EquipFromTile(0);
  // Index 0 again: the shield moved up when the axe left the backpack.
  EquipFromTile(0);
  // The level part (5 per level) joins the items' attack.
  EXPECT_EQ(stats().GetAttack(), 1505);
  // From a thousand on, totals are shortened: 1505 is shown as 1.5K, while 2350 keeps both
  // decimals as 2.35K. Defence has no level part, so it is the shield's value alone.
  EXPECT_EQ(StatsText(), scene->localisation.Format("EQ_STATS", {"1.5K", "2.35K"}));

  // The page stays open during the change, so the label has to write its text anew by itself.
  scene->localisation.SetCurrentLanguage("German");
  EXPECT_EQ(StatsText(), scene->localisation.Format("EQ_STATS", {"1.5K", "2.35K"}));
  // Both sides of the comparison above use the current language and would also match if nothing
  // had been translated. The German word for attack shows that it has changed.
  EXPECT_NE(StatsText().find("Angriff"), std::string::npos);
}

TEST_F(EquipmentPageTest, OnlyTheLatestOfferRunsAndAStaleOneChangesNothing) {
  Give(MakeItem("Cap", Type::Helmet, 0, 4));
  Give(MakeItem("Boots", Type::Boots, 0, 2));
  Give(MakeItem("Ring", Type::Ring, 1, 1));
  Open(PageId::Equipment);

  // Two taps without a confirmation: the second offer replaces the first, so the button equips the
  // boots and the cap stays behind.
  BackpackTile(Equipment, 0).Click();
  BackpackTile(Equipment, 1).Click();
  Confirm();
  EXPECT_EQ(Names(items().GetEquipped()), (std::vector<std::string>{"Boots"}));

  // The list changes while an offer is open (a cloud restore replaces it whole): the offer's index
  // now names another item, which must not be equipped in its place.
  BackpackTile(Equipment, 0).Click();
  // Takes the cap away behind the offer's back, which moves the ring to index 0, the index the
  // offer was made for.
  items().RemoveItem(0);
  Confirm();
  // The outdated offer still closes its dialog, and the lists stay as the removal left them.
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Names(items().GetEquipped()), (std::vector<std::string>{"Boots"}));
  EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"Ring"}));
  // The tiles show the shortened list as well, although the removal did not go through the page.
  EXPECT_EQ(pages.equipmentBackpack.Slots()[0].ItemPicture().Sprite(), ItemCatalogue::SpritePath("sprite_Ring"));
  EXPECT_TRUE(pages.equipmentBackpack.Slots()[1].IsEmpty());
}

TEST_F(EquipmentPageTest, TheSavedItemsShowEvenWhenThePageOpensBeforeTheyAreLoaded) {
  Give(MakeItem("Cap", Type::Helmet));
  Give(MakeItem("Boots", Type::Boots));
  scene.Restart();
  // Fetched after the restart, since the page objects the fixture knew belong to the scene that
  // was torn down.
  ItemPages& restarted = scene->itemPages;
  scene->statsController.AcceptTOS(true);
  scene->Load();
  // Half a second is short of the start-up load at one second, so the lists have not been read
  // when the page opens.
  scene->Run(0.5);
  scene->menuController.GoToMenu(PageId::Equipment);
  scene->Frame();
  // The page itself must cause the files to be read; otherwise these tiles would stay empty until
  // it is shown again.
  EXPECT_FALSE(restarted.equipmentBackpack.Slots()[0].IsEmpty());
  EXPECT_FALSE(restarted.equipmentBackpack.Slots()[1].IsEmpty());
  EXPECT_TRUE(restarted.equipmentBackpack.Slots()[2].IsEmpty());
  scene->Run(1.0);  // the start-up load finds the lists read and changes nothing
  EXPECT_EQ(Names(scene->items.GetInventory()), (std::vector<std::string>{"Cap", "Boots"}));
}

}  // namespace
}  // namespace vornak
