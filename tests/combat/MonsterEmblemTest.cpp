// Monster emblems: the catalogue's field, the family found from the name, and the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "combat/MonsterEmblem.h"
#include "combat/Monsters.h"
#include "engine/DataError.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

TEST(MonsterEmblem, ComesFromTheFieldThenTheNameThenTheDefault) {
  const struct {
    const char* emblem;
    const char* name;
    const char* expected;
  } cases[] = {
      {"", "Cave Bat", "Sprites/emblems/bat.svg"},
      {"", "Crypt Hound of Blackthorn", "Sprites/emblems/undead.svg"},  // the pair before "Hound"
      {"", "Night Hound", "Sprites/emblems/beast.svg"},
      {"", "Batman", "Sprites/emblems/default.svg"},  // whole words only
      {"", "Nobody", "Sprites/emblems/default.svg"},
      {"ghost", "Rat", "Sprites/emblems/ghost.svg"},
  };
  for (const auto& c : cases) EXPECT_EQ(MonsterEmblem::PathFor(c.emblem, c.name), c.expected) << c.name;
}

// Every monster of the shipped catalogue has a family, and every family has its picture.
TEST(MonsterEmblem, EveryCatalogueMonsterShowsAFamilyEmblem) {
  const std::filesystem::path data = VORNAK_SOURCE_DATA_DIR;
  for (const auto& monster : Monsters::LoadCatalogue(data / "monsters.json")) {
    const std::string path = MonsterEmblem::PathFor(monster.emblem, monster.name);
    EXPECT_NE(path, std::string(MonsterEmblem::kFolder) + "/default.svg") << monster.name;
    EXPECT_TRUE(std::filesystem::exists(data / path)) << path;
  }
  EXPECT_TRUE(std::filesystem::exists(data / MonsterEmblem::kFolder / "default.svg"));
}

TEST(MonsterEmblem, TheFieldIsOptionalButMustNameAFamily) {
  std::ifstream in(std::filesystem::path(VORNAK_SOURCE_DATA_DIR) / "monsters.json");
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(shipped.find(R"(, "emblem": "bandit")"), std::string::npos);
  test::TempDir dir;
  auto load = [&](const std::string& from, const std::string& to) {
    std::string text = shipped;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    std::ofstream(dir.path() / "monsters.json") << text;
    return Monsters::LoadCatalogue(dir.path() / "monsters.json");
  };
  // Without the field anywhere the catalogue loads; a boss with no family word gets the default.
  const auto plain = load(R"(, "emblem": "bandit")", "");
  const auto vask =
      std::find_if(plain.begin(), plain.end(), [](const auto& m) { return m.name == "Vask the Red Hand"; });
  ASSERT_NE(vask, plain.end());
  EXPECT_EQ(MonsterEmblem::PathFor(vask->emblem, vask->name), "Sprites/emblems/default.svg");
  EXPECT_THROW(load(R"("emblem": "bandit")", R"("emblem": "unicorn")"), engine::DataError);
  EXPECT_THROW(load(R"("emblem": "bandit")", R"("emblem": 3)"), engine::DataError);
}

}  // namespace
}  // namespace vornak
