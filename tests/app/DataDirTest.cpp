#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/DataError.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

// A copy of the game's data folder whose monster catalogue is our own.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(VORNAK_SOURCE_DATA_DIR, data.path(), std::filesystem::copy_options::recursive);
  }
  void WriteMonsters(const nlohmann::json& monsters) {
    std::ofstream(data.path() / "monsters.json") << nlohmann::json{{"monsters", monsters}}.dump();
  }
  static nlohmann::json Monster(const std::string& name, int level) {
    return {{"name", name}, {"level", level}, {"hp", 10 * level}, {"attack", level},
            {"deff", level / 2}, {"exp", level}, {"gold", level}};
  }
  std::unique_ptr<MainScene> Open() {
    auto options = test::TestOptions(save.path());
    options.dataDir = data.path();
    return std::make_unique<MainScene>(options);
  }
  test::TempDir data;
  test::TempDir save;
};

TEST_F(DataDirTest, TheGameUsesTheCatalogueOfItsDataFolder) {
  nlohmann::json monsters = nlohmann::json::array({Monster("Rat", 1)});
  for (int level = 20; level <= 4020; level += 20) monsters.push_back(Monster("Shade " + std::to_string(level), level));
  WriteMonsters(monsters);
  auto scene = Open();
  EXPECT_EQ(scene->monsters.GetMonsterList().size(), monsters.size());
  EXPECT_EQ(scene->monsters.GetMonster(1).name, "Shade 20");
}

TEST_F(DataDirTest, ABrokenCatalogueStopsTheStartNamingTheEntry) {
  WriteMonsters(nlohmann::json::array({Monster("Rat", 1), Monster("Rat", 2)}));
  try {
    Open();
    FAIL() << "a catalogue with a name twice must not load";
  } catch (const engine::DataError& error) {
    EXPECT_NE(std::string(error.what()).find("monsters.json"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("Rat"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vornak
