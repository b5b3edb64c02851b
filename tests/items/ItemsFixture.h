// Items on a headless scene's save folder, random source and statistics store, with a small
// hand-made catalogue, and helpers to build items and reopen the same files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/Items.h"
#include "support/RecordingGameServices.h"
#include "support/TestScene.h"

namespace vornak::test {

inline std::shared_ptr<Items::Item> MakeItem(std::string name, Items::ItemType type, int32_t attack = 0,
                                             int32_t deff = 0, int32_t level = 0, int64_t price = 100,
                                             int32_t minLvl = 1) {
  auto item = std::make_shared<Items::Item>();
  item->id = "id_" + name;
  item->name = std::move(name);
  item->type = type;
  item->sprite = "sprite_" + item->name;
  item->attack = attack;
  item->deff = deff;
  item->level = level;
  item->price = price;
  item->min_lvl = minLvl;
  return item;
}

// The names of a list's items, in order.
inline std::vector<std::string> Names(const Items::InventoryList& list) {
  std::vector<std::string> names;
  for (const auto& item : list) names.push_back(item->name);
  return names;
}

inline Items::ItemList MakeCatalogue(const std::vector<std::shared_ptr<Items::Item>>& items) {
  return Items::ItemList(items.begin(), items.end());
}

// A second component on the scene's save folder: what the next start of the game would read.
inline std::unique_ptr<Items> ReopenItems(MainScene& scene, AchievementReporter& reporter,
                                          Items::ItemList catalogue = {}) {
  return std::make_unique<Items>(std::move(catalogue),
                                 Items::Engine{scene.dataFolder, scene.log, scene.random, *scene.clock},
                                 scene.statsController, reporter);
}

class ItemsFixture : public ::testing::Test {
 protected:
  using Type = Items::ItemType;

  ItemsFixture() {
    scene->log.SetKeepLines(true);
    scene->achievementReporter.SetGameServices(services);
  }

  std::unique_ptr<Items> Reopen(Items::ItemList catalogue = {}) {
    return ReopenItems(*scene.scene, scene->achievementReporter, std::move(catalogue));
  }
  std::unique_ptr<Items> Reloaded() {
    auto items = Reopen();
    items->LoadInventory();
    items->LoadEquippedInventory();
    return items;
  }

  StatsController& stats() { return scene->statsController; }
  bool FileExists(const char* name) { return scene->dataFolder.Exists(name); }
  std::string FileText(const char* name) { return scene->dataFolder.Read(name); }
  std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const std::string& line : scene->log.Lines())
      if (line.rfind("error: ", 0) == 0) errors.push_back(line);
    return errors;
  }

  TestScene scene;
  RecordingGameServices services;
};

}  // namespace vornak::test
