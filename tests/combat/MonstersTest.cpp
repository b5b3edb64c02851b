/*
 * Checks the monster catalogue in two halves. The first builds small lists in memory and tests
 * look-ups, the level window for a player level, and the random pick that draws within that
 * window. The second writes JSON catalogues to a temporary folder, breaks one thing at a time and
 * compares the load error, then loads the shipped catalogue. The random tests depend on fixed
 * seeds, so the order and number of draws from a generator matter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "combat/Monsters.h"
#include "engine/DataError.h"
#include "engine/Random.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

using Monster = Monsters::Monster;

// Only name and level vary between test monsters. The third value is hp, which the copy test
// relies on being 10.
Monster Make(std::string name, int32_t level) { return Monster{std::move(name), level, 10, 1, 1, 1, 1}; }

TEST(MonstersTest, LookUpsByIdAndExactName) {
  engine::Random random(1);
  Monsters monsters(random, {Make("Rat", 1), Make("Grey Wolf", 3), Make("Rat", 4), Make("Bandit", 5)});
  EXPECT_EQ(monsters.GetMonster(1).name, "Grey Wolf");
  // Comparing addresses shows that GetMonster returns the stored element itself and that an id is
  // simply an index into the list.
  EXPECT_EQ(&monsters.GetMonster(3), &monsters.GetMonsterList()[3]);
  EXPECT_THROW(monsters.GetMonster(-1), std::out_of_range);
  EXPECT_THROW(monsters.GetMonster(4), std::out_of_range);

  // Two entries of one name: both look-ups find the lower index.
  EXPECT_EQ(monsters.GetMonsterIdByName("Rat"), 0);
  EXPECT_EQ(monsters.GetMonsterByName("Rat"), &monsters.GetMonster(0));
  EXPECT_EQ(monsters.GetMonsterIdByName("Bandit"), 3);
  // Case matters, and an unknown name selects the first monster.
  EXPECT_EQ(monsters.GetMonsterIdByName("grey wolf"), 0);
  EXPECT_EQ(monsters.GetMonsterIdByName("Dragon"), 0);
  // Here an unknown name gives null, while the id look-up gives 0 for it, the same answer as for a
  // real match on the first monster.
  EXPECT_EQ(monsters.GetMonsterByName("grey wolf"), nullptr);
  EXPECT_EQ(monsters.GetMonsterByName("Dragon"), nullptr);
}

TEST(MonstersTest, RandomWindowAroundThePlayersLevel) {
  struct Case {
    int32_t level, lowest, highest;
  };
  // In these cases the window is 1 to level + 5 up to level 20, and level - 5 to level + 25 from
  // 21 on. So 20 gives 1 to 25, and 21 gives 16 to 46.
  for (const Case& c : {Case{1, 1, 6}, Case{20, 1, 25}, Case{21, 16, 46}, Case{100, 95, 125}, Case{4000, 3995, 4025}}) {
    const Monsters::Window window = Monsters::RandomWindow(c.level);
    EXPECT_EQ(window.lowest, c.lowest) << c.level;
    EXPECT_EQ(window.highest, c.highest) << c.level;
  }
}

// Monsters just outside and exactly on both ends of a level's window: only the ends come up,
// each about as often as the other.
TEST(MonstersTest, RandomMonsterTakesBothWindowEndsAndNothingOutside) {
  struct Case {
    int32_t level;
    std::vector<int32_t> levels;  // below, lowest, highest, above (lowest 1 has nothing below)
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {1, {1, 6, 7}, {"L1", "L6"}},
      {20, {1, 25, 26}, {"L1", "L25"}},
      {21, {15, 16, 46, 47}, {"L16", "L46"}},
  };
  for (const Case& c : cases) {
    Monsters::MonstersList list;
    for (int32_t level : c.levels) list.push_back(Make("L" + std::to_string(level), level));
    engine::Random random(77);
    Monsters monsters(random, list);
    std::map<std::string, int> seen;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) ++seen[monsters.GetRandomMonster(c.level).name];
    // Must come before the loop below, because seen[name] would insert a missing name with a count
    // of 0. A monster from outside the window would show up here as an extra entry.
    ASSERT_EQ(seen.size(), c.expected.size()) << c.level;
    for (const std::string& name : c.expected) {
      // Two names share 4000 draws, so each is expected 2000 times, give or take 200. That is more
      // than six standard deviations (about 32), and the fixed seed keeps the result the same on
      // each run.
      EXPECT_NEAR(seen[name], kDraws / 2, kDraws / 20) << c.level << " " << name;
    }
  }
}

// Rejected draws are simply drawn again from the whole list: the same seed gives the same picks as
// that plain loop, so tasks come out the same for a given seed.
TEST(MonstersTest, RandomMonsterDrawsFromTheWholeListUntilOneFits) {
  Monsters::MonstersList list;
  // Levels 1, 4, 7 and so on to 118, which makes 40 monsters. For player level 1 only levels 1 and
  // 4 fit the window 1 to 6, so most draws are rejected and the retry path is well used.
  for (int32_t level = 1; level <= 120; level += 3) list.push_back(Make("M" + std::to_string(level), level));
  engine::Random random(9);
  // Both generators start from the same seed and are never reset between levels. One draw more or
  // fewer in GetRandomMonster would shift the later picks away from the reference.
  engine::Random reference(9);
  Monsters monsters(random, list);
  for (int32_t level : {1, 7, 20, 21, 50, 99, 100}) {
    const Monsters::Window window = Monsters::RandomWindow(level);
    for (int i = 0; i < 50; ++i) {
      const Monster* expected = nullptr;
      while (!expected) {
        // The upper bound of Range is exclusive: the list size is passed and the result is used
        // directly as an index.
        const Monster& drawn = list[static_cast<size_t>(reference.Range(0, static_cast<int32_t>(list.size())))];
        if (drawn.level >= window.lowest && drawn.level <= window.highest) expected = &drawn;
      }
      ASSERT_EQ(monsters.GetRandomMonster(level).name, expected->name) << level;
    }
  }
}

TEST(MonstersTest, RandomMonsterIsACopy) {
  engine::Random random(3);
  Monsters monsters(random, {Make("Rat", 1)});
  Monster copy = monsters.GetRandomMonster(1);
  copy.hp = 999;
  copy.name = "Changed";
  EXPECT_EQ(monsters.GetMonster(0).hp, 10);
  EXPECT_EQ(monsters.GetMonster(0).name, "Rat");
}

TEST(MonstersTest, EmptyWindowFallsBackToTheNearestMonster) {
  engine::Random random(5);
  // Distance is measured from the nearer end of the window, not from the player's level. Level 200
  // tells the two apart: Ogre and Drake are both 100 levels from the player, but only 75 separate
  // the Drake from the window.
  Monsters monsters(random, {Make("Rat", 1), Make("Ogre", 100), Make("Drake", 300)});
  // Window 45..75: the Ogre is 25 levels above it, the Rat 44 below.
  EXPECT_EQ(monsters.GetRandomMonster(50).name, "Ogre");
  // Window 195..225: the Ogre 95 below, the Drake 75 above.
  EXPECT_EQ(monsters.GetRandomMonster(200).name, "Drake");
  // The window 3995 to 4025 lies above the whole list, so the highest monster is the nearest.
  EXPECT_EQ(monsters.GetRandomMonster(4000).name, "Drake");

  // An empty list can be constructed; it is the draw that throws, since there is no monster to
  // fall back to.
  Monsters empty(random, Monsters::MonstersList{});
  EXPECT_THROW(empty.GetRandomMonster(1), std::out_of_range);
}

class MonsterCatalogueFileTest : public ::testing::Test {
 protected:
  // A valid catalogue: the Rat, then a monster every 20 levels, which covers every window.
  static nlohmann::json ValidCatalogue() {
    // The entry at index i has level 1 + 20 * i, which the broken-entry cases count on: index 3 is
    // "Beast 61" and the last, index 201, is "Beast 4021".
    nlohmann::json list = nlohmann::json::array();
    list.push_back({{"name", "Rat"}, {"level", 1}, {"hp", 10}, {"attack", 1}, {"deff", 0}, {"exp", 2}, {"gold", 3}});
    for (int32_t level = 21; level <= 4021; level += 20) {
      list.push_back({{"name", "Beast " + std::to_string(level)},
                      {"level", level},
                      {"hp", int64_t{level} * 1000},
                      {"attack", level},
                      {"deff", level / 2},
                      {"exp", level * 3},
                      {"gold", level}});
    }
    return nlohmann::json{{"monsters", list}};
  }

  std::filesystem::path Write(const nlohmann::json& json) { return WriteText(json.dump()); }
  // Each write goes to the same file and replaces the one before, so a catalogue has to be loaded
  // before the next is written.
  std::filesystem::path WriteText(const std::string& text) {
    std::filesystem::path file = dir.path() / "monsters.json";
    std::ofstream(file) << text;
    return file;
  }

  // The message the load fails with, or "" when it loads.
  std::string LoadError(const std::filesystem::path& file) {
    // Only DataError is turned into a message. Another exception type escapes and fails the test,
    // so the loader must report parse and open failures as DataError too.
    try {
      Monsters monsters(random, file);
    } catch (const engine::DataError& error) {
      return error.what();
    }
    return "";
  }

  test::TempDir dir;
  engine::Random random{1};
};

TEST_F(MonsterCatalogueFileTest, ValidFileLoadsInOrder) {
  Monsters monsters(random, Write(ValidCatalogue()));
  ASSERT_EQ(monsters.GetMonsterList().size(), 202u);
  const Monster& beast = monsters.GetMonster(1);
  EXPECT_EQ(beast.name, "Beast 21");
  EXPECT_EQ(beast.level, 21);
  EXPECT_EQ(beast.hp, 21000);
  EXPECT_EQ(beast.attack, 21);
  // Integer division in the catalogue above: 21 / 2 is 10.
  EXPECT_EQ(beast.deff, 10);
  EXPECT_EQ(beast.exp, 63);
  EXPECT_EQ(beast.gold, 21);
}

TEST_F(MonsterCatalogueFileTest, BrokenEntriesAreNamedInTheError) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    std::string expected;  // part of the message
  };
  // The explicit reference return type is needed: without it the lambda would return a copy and
  // the edits would never reach the catalogue.
  auto entry = [](nlohmann::json& json, size_t index) -> nlohmann::json& { return json["monsters"][index]; };
  // The gap cases follow from the window. Erasing index 50 removes level 1001 and leaves 981 and
  // 1021 as neighbours; level 986 still reaches 981, but 987 needs 982 to 1012 and finds nothing.
  // Erasing the last two leaves 3981 on top, so 3987 is the first level without a monster. Index
  // 201 has to go before 200, because erasing 200 first would leave no index 201.
  const std::vector<Case> cases = {
      {"duplicate name", [&](auto& j) { entry(j, 3)["name"] = "Beast 21"; },
       "monster 3 \"Beast 21\": the name is used twice"},
      {"no rat", [&](auto& j) { entry(j, 0)["name"] = "Mouse"; }, "monster \"Rat\" is missing"},
      {"hp zero", [&](auto& j) { entry(j, 2)["hp"] = 0; }, "monster 2 \"Beast 41\": 'hp' must be above 0"},
      {"attack negative", [&](auto& j) { entry(j, 4)["attack"] = -1; },
       "monster 4 \"Beast 81\": 'attack' must not be negative"},
      {"deff negative", [&](auto& j) { entry(j, 5)["deff"] = -3; },
       "monster 5 \"Beast 101\": 'deff' must not be negative"},
      {"level order", [&](auto& j) { entry(j, 6)["level"] = 60; },
       "monster 6 \"Beast 121\": level 60 is below the level 101"},
      {"missing field", [&](auto& j) { entry(j, 7).erase("gold"); },
       "monster 7 \"Beast 141\": field 'gold' is missing"},
      {"hp as text", [&](auto& j) { entry(j, 8)["hp"] = "many"; },
       "monster 8 \"Beast 161\": field 'hp' must be a whole number"},
      {"level fraction", [&](auto& j) { entry(j, 9)["level"] = 181.5; },
       "monster 9 \"Beast 181\": field 'level' must be a whole number"},
      {"attack too big", [&](auto& j) { entry(j, 10)["attack"] = 3000000000LL; },
       "monster 10 \"Beast 201\": field 'attack' is out of range"},
      {"misspelt field", [&](auto& j) { entry(j, 11)["def"] = 4; }, "monster 11 \"Beast 221\": unknown field 'def'"},
      {"name missing", [&](auto& j) { entry(j, 12).erase("name"); }, "monster 12: field 'name' must be a text"},
      {"gap in levels", [&](auto& j) { j["monsters"].erase(50); },
       "no monster for player level 987 (levels 982 to 1012)"},
      {"top not covered", [&](auto& j) { j["monsters"].erase(201), j["monsters"].erase(200); },
       "no monster for player level 3987 (levels 3982 to 4012)"},
      {"not a list", [&](auto& j) { j["monsters"] = 5; }, "expected an object with a \"monsters\" list"},
  };
  for (const Case& c : cases) {
    // A fresh catalogue for each case, so that the expected error can come only from that case's
    // own change.
    nlohmann::json json = ValidCatalogue();
    c.breakIt(json);
    const std::filesystem::path file = Write(json);
    const std::string message = LoadError(file);
    EXPECT_NE(message.find(file.string()), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
  }
  // Text that is not complete JSON and a file that does not exist must also name the file in their
  // message.
  EXPECT_NE(LoadError(WriteText("{\"monsters\": [")).find("monsters.json"), std::string::npos);
  EXPECT_NE(LoadError(dir.path() / "absent.json").find("absent.json: cannot be opened"), std::string::npos);
}

// What the game ships: it loads, and a brand-new player can fight its first monsters.
TEST(ShippedMonsterCatalogueTest, LoadsAndCoversEveryLevel) {
  engine::Random random(1);
  // The constructor itself rejects a catalogue with uncovered levels, as the gap cases above show,
  // so loading without an exception is the coverage check.
  Monsters monsters(random, std::filesystem::path(VORNAK_SOURCE_DATA_DIR) / "monsters.json");
  const Monsters::MonstersList& list = monsters.GetMonsterList();
  EXPECT_GE(list.size(), 300u);
  EXPECT_EQ(list.front().name, "Rat");
  EXPECT_EQ(list.front().level, 1);
  EXPECT_GE(list.back().level, 4000);
}

}  // namespace
}  // namespace vornak
