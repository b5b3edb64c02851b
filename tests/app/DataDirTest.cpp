/*
 * Starts the game from a private copy of its data folder and watches how it takes changed or
 * broken files. A test rewrites a file in the copy, then Open builds a scene on it. Loading
 * happens during that construction, so a bad file surfaces there as a DataError whose text has to
 * name the culprit.
 */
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
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Open reads it.
  void WriteMonsters(const nlohmann::json& monsters) {
    std::ofstream(data.path() / "monsters.json") << nlohmann::json{{"monsters", monsters}}.dump();
  }
  static nlohmann::json Monster(const std::string& name, int level) {
    return {{"name", name},      {"level", level}, {"hp", 10 * level}, {"attack", level},
            {"deff", level / 2}, {"exp", level},   {"gold", level}};
  }
  // Progress is saved to a folder of its own, apart from the data copy.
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
  // Adds 201 shades after the Rat, 202 monsters in all. GetMonster counts from 0, so index 1 is
  // the first shade.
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
    // Reached only if the duplicate name was accepted.
    FAIL() << "a catalogue with a name twice must not load";
  } catch (const engine::DataError& error) {
    EXPECT_NE(std::string(error.what()).find("monsters.json"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("Rat"), std::string::npos) << error.what();
  }
}

TEST_F(DataDirTest, LinksAreWebPagesOrDocumentsOfTheDataFolder) {
  auto scene = Open();
  std::vector<std::string> opened;
  MenuController::Hooks hooks;
  // Records the address instead of opening it, and returns true as if it had been opened.
  hooks.openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  scene->menuController.SetHooks(hooks);
  scene->menuController.OpenTOS();
  scene->menuController.OpenPrivacyPolicy();
  scene->menuController.OpenDiscord();
  ASSERT_EQ(opened.size(), 3u);
  // Documents arrive as full normalized paths inside the data copy, while web links are passed on
  // as they are.
  EXPECT_EQ(std::filesystem::path(opened[0]), (data.path() / "legal" / "terms.html").lexically_normal());
  EXPECT_EQ(std::filesystem::path(opened[1]), (data.path() / "legal" / "privacy.html").lexically_normal());
  EXPECT_EQ(opened[2].rfind("https://", 0), 0u);
}

TEST_F(DataDirTest, ALinkOutsideTheDataFolderStopsTheStart) {
  std::ofstream(data.path() / "outside.html") << "<p>here</p>";
  for (const char* link :
       {"http://example.org/terms", "/etc/passwd", "legal/../../outside.html", "legal/missing.html", "legal", ""}) {
    // Every pass starts from the original links, so the terms link is the one entry that differs.
    nlohmann::json links = nlohmann::json::parse(std::ifstream(VORNAK_SOURCE_DATA_DIR "/links.json"));
    links["terms_of_service"] = link;
    std::ofstream(data.path() / "links.json") << links.dump();
    try {
      Open();
      ADD_FAILURE() << "the link '" << link << "' must not load";
    } catch (const engine::DataError& error) {
      EXPECT_NE(std::string(error.what()).find("terms_of_service"), std::string::npos) << error.what();
    }
  }
}

// A number no reader can hold is a broken file like any other, never an abort.
TEST_F(DataDirTest, AnOverflowingNumberInAnyDataFileStopsTheStartNamingTheFile) {
  for (const char* file : {"items.json", "monsters.json", "links.json", "scenes/MainScene.json", "scenes/ShopGUI.json",
                           "lang/English.json", "lang/German.json", "music/playlist.json"}) {
    SCOPED_TRACE(file);
    const std::filesystem::path path = data.path() / file;
    // Kept byte for byte, so the file can be put back after its pass.
    const std::string original = [&] {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // A double ends near 1.8e308, so 1E400 is well-formed JSON that the reader still cannot hold.
    // The JSON library reports this with a different exception from a syntax error, and it too
    // must arrive as a DataError.
    std::ofstream(path, std::ios::trunc) << "[1E400]";
    try {
      Open();
      ADD_FAILURE() << "an overflowing number must not load";
    } catch (const engine::DataError& error) {
      EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
    }
    // Without this the next pass would have two broken files, and the error might name the earlier
    // one.
    std::ofstream(path, std::ios::trunc | std::ios::binary) << original;
  }
}

}  // namespace
}  // namespace vornak
