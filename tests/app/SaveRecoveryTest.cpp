// An unreadable save at start: the bad file is kept aside, the player is told in a popup that
// offers the newest backup, and restoring it brings back the numbers and both item lists. A start
// that could not read the save takes no backup; one that could takes one, and more as play goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Console.h"
#include "engine/StorageError.h"
#include "items/ItemsFixture.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

class SaveRecoveryTest : public ::testing::Test {
 protected:
  SaveRecoveryTest() { Fresh(); }
  MainScene& game() { return *scene->scene; }
  // A new save folder with a game on it.
  void Fresh() {
    scene = std::make_unique<test::TestScene>(false);
    now = game().clock->Now();
  }
  // The game ends (its files can then be damaged) and starts again on the same folder.
  void Close() {
    now = game().clock->Now();
    scene->scene.reset();
  }
  void Open() {
    auto options = test::TestOptions(scene->dir.path(), false);
    options.virtualClockStart = now;
    scene->scene = std::make_unique<MainScene>(options);
  }
  void Restart() {
    Close();
    Open();
  }
  void Start() {
    game().Load();
    game().Run(1.5);  // past the one-second routine that reads the inventory files
  }
  // A save worth having, and its backup from the next start.
  void PlayAndRestart() {
    Start();
    game().statsController.SetLevel(37);
    game().statsController.SetGold(4242);
    game().items.AddItem(test::MakeItem("Keepsake", Items::ItemType::Ring));
    game().items.AddItem(test::MakeItem("Visor", Items::ItemType::Helmet));
    game().items.EquipItem(1);
    Restart();
    Start();
    ASSERT_EQ(game().saveBackups.List().size(), 2u);  // one from each start
  }
  const MenuController::Popups& popups() { return game().menuController.GetPopups(); }
  size_t FilesNamed(const std::string& prefix) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(scene->dir.path())) {
      const std::string name = entry.path().filename().string();
      // The store's journal companions go along with it under the same name.
      count += name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm") ? 1 : 0;
    }
    return count;
  }

  std::unique_ptr<test::TestScene> scene;
  engine::DateTime now;
};

struct Damage {
  const char* what;
  const char* file;
  std::function<void(const fs::path&)> apply;
};

std::vector<Damage> Damages() {
  auto overwrite = [](std::string bytes) {
    return [bytes](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };
  };
  std::string random;
  for (int i = 0; i < 6000; ++i) random.push_back(static_cast<char>((i * 131 + 7) % 253));
  return {
      {"an empty store", "preferences.db", overwrite("")},
      {"a truncated store", "preferences.db", [](const fs::path& file) { fs::resize_file(file, 100); }},
      {"a store of random bytes", "preferences.db", overwrite(random)},
      {"a corrupt backpack file", "Inventory.dat", overwrite("not base64 at all!")},
      {"an empty equipped file", "InventoryEquipped.dat", overwrite("")},
  };
}

TEST_F(SaveRecoveryTest, AnUnreadableFileAtStartOffersTheNewestBackupWhichBringsTheSaveBack) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.what);
    Fresh();
    PlayAndRestart();
    const auto backup = *game().saveBackups.Newest();
    Close();
    damage.apply(scene->dir.path() / damage.file);
    Open();
    Start();
    EXPECT_EQ(FilesNamed(std::string(damage.file) + ".unreadable-"), 1u) << "the bad file is kept aside";
    ASSERT_TRUE(popups().DialogPopup->ActiveInHierarchy());
    EXPECT_NE(popups().DialogPopupText->Text().find(backup.taken.Format()), std::string::npos);
    EXPECT_EQ(popups().DialogPopupBtnText->Text(), "Restore");
    EXPECT_EQ(game().root.Get<engine::Label>("Popups/DialogPopup/Panel/Close/Text").Text(), "Start anew");
    EXPECT_EQ(game().saveBackups.List().size(), 2u) << "a start that could not read the save takes no backup";

    popups().DialogPopupBtn->Click();
    EXPECT_FALSE(popups().DialogPopup->ActiveInHierarchy());
    EXPECT_EQ(game().statsController.GetLevel(), 37);
    EXPECT_EQ(game().statsController.GetGold(), 4242);
    EXPECT_EQ(test::Names(game().items.GetInventory()), std::vector<std::string>{"Keepsake"});
    EXPECT_EQ(test::Names(game().items.GetEquipped()), std::vector<std::string>{"Visor"});
    EXPECT_EQ(game().root.Get<engine::Label>("Popups/DialogPopup/Panel/Close/Text").Text(), "Close");

    // And it stays back after another start.
    Restart();
    Start();
    EXPECT_FALSE(popups().DialogPopup->ActiveInHierarchy());
    EXPECT_EQ(game().statsController.GetLevel(), 37);
    EXPECT_EQ(test::Names(game().items.GetInventory()), std::vector<std::string>{"Keepsake"});
  }
}

// "Start anew" with an unreadable store is a new game whole: the readable item files are kept
// aside too, so level 1 does not wear the old game's gear. Without a backup the popup says so.
TEST_F(SaveRecoveryTest, StartingAnewOrHavingNoBackupKeepsNothingOfTheOldGameInPlay) {
  PlayAndRestart();
  Close();
  std::ofstream(scene->dir.path() / "preferences.db", std::ios::trunc) << "garbage";
  Open();
  Start();
  ASSERT_TRUE(popups().DialogPopup->ActiveInHierarchy());
  game().root.Get<engine::Button>("Popups/DialogPopup/Panel/Close").Click();
  EXPECT_EQ(game().statsController.GetLevel(), 1);
  EXPECT_TRUE(game().items.GetInventory().empty());
  EXPECT_TRUE(game().items.GetEquipped().empty());
  EXPECT_EQ(FilesNamed("Inventory.dat.unmatched-"), 1u);
  EXPECT_EQ(FilesNamed("InventoryEquipped.dat.unmatched-"), 1u);

  fs::remove_all(scene->dir.path() / "backups");
  Close();
  std::ofstream(scene->dir.path() / "preferences.db", std::ios::trunc) << "garbage again";
  Open();
  Start();
  EXPECT_FALSE(popups().DialogPopup->ActiveInHierarchy());
  ASSERT_TRUE(popups().InfoPopup->ActiveInHierarchy());
  EXPECT_EQ(popups().InfoPopupText->Text(), "Your save could not be read and was kept aside. A new game was started.");
  EXPECT_FALSE(fs::exists(scene->dir.path() / "backups" / "1"));
}

TEST_F(SaveRecoveryTest, PlayTakesABackupEveryHalfHourKeepingThree) {
  Start();
  ASSERT_EQ(game().saveBackups.List().size(), 1u);
  game().statsController.SetGold(7);
  game().Run(SaveRecovery::backupInterval);
  const auto list = game().saveBackups.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].reason, "play");
  EXPECT_EQ(list[1].reason, "start");
  game().Run(3 * SaveRecovery::backupInterval);
  EXPECT_EQ(game().saveBackups.List().size(), 3u);
}

}  // namespace
}  // namespace vornak

namespace vornak {
namespace {

// A commit the disk refuses (injected where the disk would refuse): the buy is undone and logs no
// event, its dialog closes, the player is told once in the run, and the next action tries again.
TEST(CommitFailureTest, AFailedBuyIsUndoneUnloggedClosedAndToldOnceThenTheNextOneIsSaved) {
  test::TempDir dir;
  MainScene scene(test::TestOptions(dir.path(), /*memoryStore=*/false));
  scene.Load();
  std::ostringstream out;
  Console console(scene, out);
  auto run = [&](const std::string& line) {
    out.str("");
    const bool ok = console.Execute(line);
    return ok ? out.str() : "error";
  };
  for (const char* line :
       {"set tos 1", "set level 20", "set gold 50000", "wait 2", "tap StartMenuGUI/Menu/Shop", "wait 1"})
    ASSERT_NE(run(line), "error") << line;
  scene.recordedEvents.TakeEvents();
  const auto& popups = scene.menuController.GetPopups();
  auto refuse = [&scene](bool on) {
    scene.store->SetFaultHook([on](engine::PreferenceStore::CommitStage stage) {
      if (on && stage == engine::PreferenceStore::CommitStage::BeforeCommit)
        throw engine::StorageError("preference store: the disk is full");
    });
  };

  refuse(true);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_NE(run("tap ShopGUI/Content/Shop/Offer/Scroll/Grid/0"), "error");
    ASSERT_TRUE(popups.DialogPopup->ActiveInHierarchy());
    out.str("");
    EXPECT_FALSE(console.Execute("tap DialogPopup/Panel/Button"));
    EXPECT_EQ(out.str(), "error: not saved, so undone: the disk is full\n");
    EXPECT_FALSE(popups.DialogPopup->ActiveInHierarchy()) << "the dialog of the buy is closed";
    EXPECT_EQ(scene.statsController.GetGold(), 50000);
    EXPECT_TRUE(scene.items.GetInventory().empty());
    EXPECT_TRUE(scene.recordedEvents.TakeEvents().empty()) << "nothing was bought, so nothing is logged";
    // Told the first time only.
    EXPECT_EQ(popups.InfoPopup->ActiveInHierarchy(), attempt == 0);
    if (attempt == 0) EXPECT_EQ(popups.InfoPopupText->Text(), "Your progress cannot be saved: the disk is full");
    scene.menuController.HideInfoPopup();
    run("wait 1");  // the game goes on: its timers fail alike and say nothing more
    EXPECT_FALSE(popups.InfoPopup->ActiveInHierarchy());
  }

  refuse(false);
  ASSERT_NE(run("tap ShopGUI/Content/Shop/Offer/Scroll/Grid/0"), "error");
  ASSERT_NE(run("tap DialogPopup/Panel/Button"), "error");
  EXPECT_LT(scene.statsController.GetGold(), 50000);
  EXPECT_EQ(scene.items.GetInventory().size(), 1u);
  bool bought = false;
  for (const auto& event : scene.recordedEvents.TakeEvents()) bought = bought || event.name == "buy_item";
  EXPECT_TRUE(bought);
}

}  // namespace
}  // namespace vornak
