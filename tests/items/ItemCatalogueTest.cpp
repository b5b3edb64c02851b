// The item catalogue: the shipped one loads and grows smoothly in every slot, and broken ones stop
// the game with the file and the entry named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/DataError.h"
#include "items/ItemCatalogue.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs ItemCatalogue::Load on two kinds of data. One group of tests reads the catalogue in the
// source data folder and checks its values, the growth within each slot and the totals after full
// upgrading. The other group uses a fixture that keeps a ten-entry catalogue in memory as JSON and
// its pictures in a temporary folder. Its tests write the entries to a file, either unchanged to
// prove they load or with one thing broken to provoke a DataError. Pictures must be on disk before
// Load runs, because an entry whose picture is absent is refused.
const fs::path kShipped = fs::path(VORNAK_SOURCE_DATA_DIR) / "items.json";

TEST(ItemCatalogueTest, ShippedCatalogueLoads) {
  Items::ItemList list = ItemCatalogue::Load(kShipped);
  ASSERT_FALSE(list.empty());
  for (const auto& item : list) {
    SCOPED_TRACE(item->name);
    EXPECT_EQ(item->level, 0) << "the shop sells items fresh from the forge";
    EXPECT_GT(item->price, 0);
    // Either stat may be zero on its own; only an item with neither attack nor defence fails here.
    EXPECT_GT(item->attack + item->deff, 0);
  }
}

TEST(ItemCatalogueTest, EverySlotHasGearFromTheFirstLevelToTheLast) {
  std::map<Items::ItemType, std::vector<std::shared_ptr<const Items::Item>>> bySlot;
  // Searching backwards from position 0 can only match a prefix, so items named "Ghastly ..." are
  // kept out of the growth checks below.
  for (const auto& item : ItemCatalogue::Load(kShipped))
    if (item->name.rfind("Ghastly ", 0) != 0) bySlot[item->type].push_back(item);
  // A slot without items never gets a key in the map, so the loop below would skip it silently.
  // This count catches that, and it also guarantees that front() and back() have an item to
  // return.
  ASSERT_EQ(bySlot.size(), static_cast<size_t>(Items::TypesCount));
  for (auto& [type, items] : bySlot) {
    SCOPED_TRACE(static_cast<int>(type));
    // Items with equal minimum levels keep their catalogue order, so that order must also be the
    // order of rising price.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->min_lvl < b->min_lvl; });
    // A level 1 player reaches items up to level 1 + 10, so each slot has to start within 11.
    EXPECT_LE(items.front()->min_lvl, 11);
    EXPECT_GE(items.back()->min_lvl, 3500);
    for (size_t i = 1; i < items.size(); ++i) {
      SCOPED_TRACE(items[i]->name);
      // A later item is never weaker nor cheaper, and the gaps between them stay moderate.
      EXPECT_GE(items[i]->attack, items[i - 1]->attack);
      EXPECT_GE(items[i]->deff, items[i - 1]->deff);
      EXPECT_GT(items[i]->price, items[i - 1]->price);
      // After an item for level 1 the next may ask for at most 12, and after one for level 100 at
      // most 210.
      EXPECT_LE(items[i]->min_lvl, 2 * items[i - 1]->min_lvl + 10);
    }
  }
}

TEST(ItemCatalogueTest, FullyUpgradedBestSetStaysWithinTheTotals) {
  // The strongest item of every slot taken to +100: the summed attack (plus the level part at the
  // top level) and defence must still fit the stored ints.
  std::map<Items::ItemType, std::pair<int32_t, int32_t>> best;
  for (const auto& item : ItemCatalogue::Load(kShipped)) {
    auto [attack, deff] = std::pair{item->attack, item->deff};
    // Every step rounds up, so the growth has to be repeated step by step: 10 becomes 11 and then
    // 13, which a single power of 1.1 would miss.
    for (int32_t level = item->level; level < Items::MaxUpgrade; ++level) {
      attack = Items::UpgradedStat(attack);
      deff = Items::UpgradedStat(deff);
    }
    auto& slot = best[item->type];
    // The two maxima are taken separately and may come from different items, which makes the sum
    // an upper bound for any real set. A slot seen for the first time starts at zero for both.
    slot = {std::max(slot.first, attack), std::max(slot.second, deff)};
  }
  int64_t attack = 5 * 4000;
  int64_t deff = 0;
  for (const auto& [type, stats] : best) {
    attack += stats.first;
    deff += stats.second;
  }
  // UpgradedStat stops at the top of an int, so a stat that hit the cap brings its total to at
  // least that value and fails the strict comparison. The 64-bit sums cannot wrap before they are
  // compared.
  EXPECT_LT(attack, std::numeric_limits<int32_t>::max());
  EXPECT_LT(deff, std::numeric_limits<int32_t>::max());
}

// A small valid catalogue in a temporary data folder, to be broken one way at a time.
class BrokenCatalogueTest : public ::testing::Test {
 protected:
  BrokenCatalogueTest() {
    fs::create_directories(dir.path() / ItemCatalogue::PictureFolder);
    // Load also demands the placeholder picture of each slot, even though no entry names it.
    for (const ItemSlotInfo& slot : kItemSlots) Picture(slot.emptySprite);
    // This is the only entry with a minimum level of 11 or less, so raising it alone leaves
    // nothing for a new player.
    items.push_back(Entry("Short sword", 0, 1));
    // The sword at index 0 shifts the set pieces by one: the piece for slot 7 is entry 8.
    for (int slot = 0; slot < Items::TypesCount; ++slot)
      items.push_back(Entry(kItemSlots[slot].fullSetPiece, slot, 666));
  }

  Json Entry(const std::string& name, int type, int minLvl) {
    std::string id;
    // "Short sword" becomes "short_sword". The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char c : name) id += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Picture(id);
    return Json{{"id", id},  {"name", name}, {"type", type}, {"sprite", id},     {"attack", 5},
                {"deff", 1}, {"level", 0},   {"price", 100}, {"min_lvl", minLvl}};
  }
  void Picture(const std::string& sprite) {
    // The stream is a temporary that closes at the end of the statement, so the picture is
    // complete before a load. It does not create folders, hence the constructor makes the picture
    // folder first.
    std::ofstream(dir.path() / ItemCatalogue::SpritePath(sprite)) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
  }
  fs::path Write(const std::string& text) {
    const fs::path file = dir.path() / "items.json";
    std::ofstream(file) << text;
    return file;
  }
  fs::path Write() { return Write(Json{{"items", items}}.dump(2)); }

  test::TempDir dir;
  Json items = Json::array();
};

TEST_F(BrokenCatalogueTest, SmallestValidCatalogueLoads) {
  Items::ItemList list = ItemCatalogue::Load(Write());
  ASSERT_EQ(list.size(), items.size());
  EXPECT_EQ(list[0]->name, "Short sword");
  EXPECT_EQ(list[8]->type, Items::ItemType::Necklace);
  EXPECT_EQ(list[8]->name, "Ghastly relic");
}

TEST_F(BrokenCatalogueTest, EveryFaultNamesTheFileAndTheEntry) {
  // The number in a message is the zero-based place in the array, and the name is read from the
  // entry after the change: entry 6 renamed to "Short sword" is reported under that name, while an
  // emptied name is left out.
  const struct {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* expected;  // part of the message
  } cases[] = {
      {"member missing", [](Json& j) { j[3].erase("deff"); }, "item 3 (\"Ghastly helmet\") has no \"deff\""},
      {"number as text", [](Json& j) { j[1]["attack"] = "5"; }, "item 1 (\"Ghastly Axe\") \"attack\" must be a whole"},
      {"fractional price", [](Json& j) { j[0]["price"] = 1.5; }, "item 0 (\"Short sword\") \"price\" must be a whole"},
      {"attack beyond an int", [](Json& j) { j[0]["attack"] = 2147483648LL; }, "item 0 (\"Short sword\") \"attack\""},
      {"slot that does not exist", [](Json& j) { j[2]["type"] = 9; }, "item 2 (\"Ghastly shield\") \"type\""},
      {"empty name", [](Json& j) { j[4]["name"] = ""; }, "item 4 \"name\" must be a non-empty text"},
      {"unknown member", [](Json& j) { j[5]["atack"] = 3; },
       "item 5 (\"Ghastly gloves\") has an unknown member \"atack\""},
      {"duplicate name", [](Json& j) { j[6]["name"] = "Short sword"; }, "item 6 (\"Short sword\") has a name that"},
      {"duplicate id", [](Json& j) { j[7]["id"] = "short_sword"; }, "item 7 (\"Ghastly boots\") has an id that"},
      {"picture missing", [](Json& j) { j[9]["sprite"] = "nowhere"; },
       "item 9 (\"Ghastly ring\") names the picture \"nowhere\""},
      {"picture path", [](Json& j) { j[9]["sprite"] = "../items"; },
       "item 9 (\"Ghastly ring\") \"sprite\" must be a plain"},
      {"no starter sword", [](Json& j) { j.erase(0); }, "there is no item named \"Short sword\""},
      {"set item missing", [](Json& j) { j[8]["name"] = "Ghastly amulet"; },
       "there is no item named \"Ghastly relic\""},
      {"set item in the wrong slot", [](Json& j) { j[8]["type"] = 8; }, "\"Ghastly relic\" must be of type 7"},
      {"nothing for a new player", [](Json& j) { j[0]["min_lvl"] = 12; }, "no item has a \"min_lvl\" of 11 or less"},
      {"entry not an object", [](Json& j) { j.push_back(4); }, "item 10 is not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case breaks its own copy. Otherwise the case that erases entry 0 would shift every
    // later index, and j[8] would no longer be the relic.
    Json broken = items;
    c.breakIt(broken);
    const fs::path file = Write(Json{{"items", broken}}.dump());
    try {
      ItemCatalogue::Load(file);
      // Reached only when Load returns without throwing.
      ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& error) {
      const std::string message = error.what();
      // The path has to open the message, while the expected part may stand anywhere in it.
      EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

TEST_F(BrokenCatalogueTest, MissingPlaceholderOrUnreadableFileStopsTheLoad) {
  fs::remove(dir.path() / ItemCatalogue::SpritePath("empty_necklace"));
  EXPECT_THROW(ItemCatalogue::Load(Write()), engine::DataError);
  // With the placeholder back, the following failures can only come from the text or the path
  // given to Load.
  Picture("empty_necklace");
  EXPECT_THROW(ItemCatalogue::Load(Write("{\"items\": [")), engine::DataError);
  // This is well-formed JSON, but its top level is an array and not an object holding "items".
  EXPECT_THROW(ItemCatalogue::Load(Write("[]")), engine::DataError);
  EXPECT_THROW(ItemCatalogue::Load(dir.path() / "absent.json"), engine::DataError);
}

}  // namespace
}  // namespace vornak
