// The shop page: the offer grid built from the catalogue, buying with its two refusals, and the
// page's backpack grid that sells.
#include <gtest/gtest.h>

#include <map>

#include "engine/widgets/Element.h"
#include "engine/widgets/Image.h"
#include "game/NumberFormat.h"
#include "items/ItemCatalogue.h"
#include "items/ItemPagesFixture.h"
#include "services/Localisation.h"
#include "state/StatsController.h"

namespace vornak {
namespace {

using test::MakeItem;
using test::Names;

class ShopPageTest : public test::ItemPagesFixture {
 protected:
  // Gold for exactly one purchase of the offer's first item, and that item.
  std::shared_ptr<const Items::Item> FirstOffer() {
    // Opening the page comes before reading the list, and front() needs at least one offer. The
    // pointer returned stays valid across later page changes because it shares ownership of the
    // item.
    Open(PageId::Shop);
    return pages.shop.ItemList().front();
  }
};

// A shop of its own, on a catalogue made for the test, in containers outside the scene.
struct StandaloneShop {
  // Members are built in the order they are declared, not in the order of this list: the items
  // first, because services refers to them, and both grids before the controllers that receive
  // them. The grids get their sizes only here in the body, so RefreshInventory must wait until
  // construction is over.
  StandaloneShop(MainScene& scene, Items::ItemList catalogue)
      : items(std::move(catalogue), Items::Engine{scene.dataFolder, scene.log, scene.random, *scene.clock},
              scene.statsController, scene.achievementReporter),
        services{scene.menuController, scene.statsController, items, scene.localisation, scene.analytics},
        backpack(services, scene.pageLayouts.at("EQGUI"), backpackGrid, BackpackController::CurrentMenu::Shop),
        shop(services, scene.pageLayouts.at("EQGUI"), offerGrid, backpack) {
    offerGrid.sizeDelta = {960.0f, 100.0f};
    backpackGrid.sizeDelta = {960.0f, 100.0f};
  }
  // Keep this order of declaration. It also makes the controllers go first on destruction, before
  // the grids, services and items they were given.
  Items items;
  ItemServices services;
  engine::Element offerGrid{"Offer"};
  engine::Element backpackGrid{"Backpack"};
  BackpackController backpack;
  ShopController shop;
};

// The tile count is the catalogue size rounded up to a multiple of five: 12 items give 15 tiles,
// 64 give 65, and 10 stay at 10 with no extra row.
TEST_F(ShopPageTest, TheOfferIsSortedByMinimumLevelInFullRowsOfFive) {
  const struct {
    int catalogueSize;
    size_t tiles;
  } cases[] = {{12, 15}, {10, 10}, {1, 5}, {64, 65}};
  // With minimum levels from 3 to 6, level 4 puts both sides of the lock in the larger cases: 3
  // and 4 are open, 5 and 6 are locked.
  stats().SetLevel(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catalogueSize);
    std::vector<std::shared_ptr<Items::Item>> records;
    // Keyed by address, so the lookups below also require the offer to hold the catalogue's own
    // records; at() throws for a copy.
    std::map<const Items::Item*, int> position;
    // Minimum levels 6, 5, 4, 3, 6, 5, ...: equal levels come up again further down the catalogue.
    for (int i = 0; i < c.catalogueSize; ++i) {
      records.push_back(MakeItem("Item " + std::to_string(i), Type::Ring, 1, 1, 0, 100, 6 - i % 4));
      position[records.back().get()] = i;
    }
    StandaloneShop standalone(*scene.scene, test::MakeCatalogue(records));
    standalone.shop.RefreshInventory();

    const auto& tiles = standalone.shop.Slots();
    ASSERT_EQ(tiles.size(), c.tiles);
    ASSERT_EQ(standalone.offerGrid.Children().size(), c.tiles);
    const Items::ItemList& offer = standalone.shop.ItemList();
    ASSERT_EQ(offer.size(), static_cast<size_t>(c.catalogueSize));
    for (size_t i = 1; i < offer.size(); ++i) {
      ASSERT_LE(offer[i - 1]->min_lvl, offer[i]->min_lvl);
      // Ties must keep catalogue order, so the sort has to be stable. With 12 items the level 3
      // records at positions 3, 7 and 11 come first, in that order.
      if (offer[i - 1]->min_lvl == offer[i]->min_lvl)
        EXPECT_LT(position.at(offer[i - 1].get()), position.at(offer[i].get()));
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
      const ItemSlot& tile = tiles[i];
      if (i < offer.size()) {
        EXPECT_EQ(tile.ItemPicture().Sprite(), ItemCatalogue::SpritePath(offer[i]->sprite));
        EXPECT_FALSE(tile.LevelLabel().ActiveSelf());
        EXPECT_EQ(tile.LockedMarker().ActiveSelf(), offer[i]->min_lvl > 4);
        // A filled tile has exactly one click listener and a padding tile has none, so a click on
        // padding starts no purchase.
        EXPECT_EQ(tile.Tile().ListenerCount(), 1u);
      } else {
        EXPECT_TRUE(tile.IsEmpty());
        EXPECT_FALSE(tile.LockedMarker().ActiveSelf());
        EXPECT_EQ(tile.Tile().ListenerCount(), 0u);
      }
    }
    // Built anew on every showing, never added to.
    standalone.shop.RefreshInventory();
    EXPECT_EQ(standalone.offerGrid.Children().size(), c.tiles);
  }
}

// The second case fails both conditions, being one gold short with a full backpack, and the gold
// message must win. The last two cases mark the limit of 50 items: at 50 the purchase is refused,
// at 49 it fills the last place.
TEST_F(ShopPageTest, BuyingTestsGoldBeforeRoom) {
  const auto offered = FirstOffer();
  const int64_t price = offered->price;
  const struct {
    int64_t gold;
    int backpack;
    const char* refusal;  // nullptr: bought
  } cases[] = {
      {price - 1, 50, "DONT_HAVE_ENOUGH_GOLD"},
      {price - 1, 10, "DONT_HAVE_ENOUGH_GOLD"},
      {price, 50, "BACKPACK_FULL"},
      {price, 49, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gold) + " gold, " + std::to_string(c.backpack) + " items");
    while (!items().GetInventory().empty()) items().RemoveItem(0);
    FillBackpack(c.backpack);
    stats().SetGold(c.gold);
    // Clears the refusal left by the previous case, so that the empty text expected after a
    // purchase, or a repeated message, belongs to this round.
    menu().HideInfoPopup();
    // Called for its side effect: it takes the events recorded so far, leaving those of this
    // purchase for the checks below.
    EventNames();

    OfferTile(0).Click();
    // The buy dialog opens even when the purchase will be refused; gold and room are tested on
    // confirming.
    EXPECT_EQ(DialogButtonText(), Phrase("BUY"));
    Confirm();

    EXPECT_FALSE(DialogShown());
    if (c.refusal) {
      EXPECT_EQ(Info(), Phrase(c.refusal));
      EXPECT_EQ(stats().GetGold(), c.gold);
      EXPECT_EQ(items().GetInventory().size(), static_cast<size_t>(c.backpack));
      EXPECT_TRUE(EventNames().empty());
    } else {
      EXPECT_EQ(Info(), "");
      EXPECT_EQ(stats().GetGold(), 0);
      // Stops the test on a wrong count, since back() and slot 49 below rely on a full backpack.
      ASSERT_EQ(items().GetInventory().size(), 50u);
      // Compares the contents, not the pointers, because the backpack holds a copy of the offered
      // item.
      EXPECT_EQ(*items().GetInventory().back(), *offered);
      // The page's own grid and the status bars show it at once.
      EXPECT_EQ(pages.shopBackpack.Slots()[49].ItemPicture().Sprite(), ItemCatalogue::SpritePath(offered->sprite));
      EXPECT_EQ(scene->gameManager.Bars().gold, 0);
      const auto events = scene->recordedEvents.TakeEvents();
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].name, "buy_item");
      EXPECT_EQ(events[0].params,
                (AnalyticsParams{{"item_id", offered->id}, {"player_lvl", int64_t{stats().GetLevel()}}}));
    }
  }
}

TEST_F(ShopPageTest, TheOfferShowsTheCatalogueRecordAndABoughtItemIsACopy) {
  const auto offered = FirstOffer();
  stats().SetGold(1'000'000);
  OfferTile(0).Click();
  const std::string offerText = DialogText();
  EXPECT_EQ(offerText, scene->localisation.FormatText(
                           ShopController::OfferText,
                           {offered->name, int64_t{offered->level}, std::to_string(offered->attack),
                            std::to_string(offered->deff), int64_t{offered->min_lvl}, std::to_string(offered->price)}));
  Confirm();
  ASSERT_EQ(items().GetInventory().size(), 1u);

  const auto bought = items().GetInventory().front();
  EXPECT_NE(bought.get(), offered.get());
  // Changes the item in backpack position 0. If the shop had handed out the catalogue record
  // itself, the new level and price would turn up in the offer too.
  items().UpgradeItem(0, 5, 99, 99, 123456);
  EXPECT_EQ(offered->level, 0);
  EXPECT_NE(offered->price, 123456);
  // Leaving for another page and coming back makes the shop show its offer anew, so the text
  // compared below is not left over from the first dialog.
  Open(PageId::Start);
  Open(PageId::Shop);
  OfferTile(0).Click();
  EXPECT_EQ(DialogText(), offerText);
}

// A quarter of the price is paid, rounded down: 3 pays 0 and 10 pays 2. The last price is beyond
// 32 bits, so the division must be done in 64 bits.
TEST_F(ShopPageTest, SellingPaysAQuarterAndMovesTheLaterItemsUp) {
  const struct {
    int64_t price;
    int64_t paid;
  } cases[] = {{3, 0}, {10, 2}, {1000, 250}, {7'000'000'003, 1'750'000'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    while (!items().GetInventory().empty()) items().RemoveItem(0);
    Give(MakeItem("First", Type::Ring));
    Give(MakeItem("Sold", Type::Sword, 12, 3, 7, c.price, 2));
    Give(MakeItem("Last", Type::Boots));
    stats().SetGold(100);
    // The items were added behind the page's back; going to Start and returning makes the backpack
    // grid show them before a tile is clicked.
    Open(PageId::Start);
    Open(PageId::Shop);
    EventNames();

    BackpackTile(Shop, 1).Click();
    // The dialog shows the amount paid as formatted text, in two places, and not the item's full
    // price.
    const std::string sale = ChangeNumber(c.paid);
    EXPECT_EQ(DialogText(),
              scene->localisation.Format("ITEM_SELL", {sale, "Sold", int64_t{7}, "12", "3", int64_t{2}, sale}));
    EXPECT_EQ(DialogButtonText(), Phrase("SELL"));
    Confirm();

    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(stats().GetGold(), 100 + c.paid);
    EXPECT_EQ(Names(items().GetInventory()), (std::vector<std::string>{"First", "Last"}));
    // Last moves from slot 2 to slot 1 and leaves slot 2 empty, so the grid has no gap where the
    // sold item was.
    EXPECT_EQ(pages.shopBackpack.Slots()[1].ItemPicture().Sprite(), ItemCatalogue::SpritePath("sprite_Last"));
    EXPECT_TRUE(pages.shopBackpack.Slots()[2].IsEmpty());
    const auto events = scene->recordedEvents.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "sell_item");
    // The event carries the amount paid as a plain number: 250 for an item priced 1000.
    EXPECT_EQ(events[0].params,
              (AnalyticsParams{{"item_id", std::string("id_Sold")}, {"level", int64_t{7}}, {"price", c.paid}}));
  }
}

}  // namespace
}  // namespace vornak
