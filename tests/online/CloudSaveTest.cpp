/*
 * Checks saving the game to the cloud and restoring it: the record's JSON form, the rule for which
 * copy is better, and what the player is told in each case. A forced load reads the cloud text,
 * parses it, compares it with the device and then shows either a message or a restore dialog; the
 * device changes only once the dialog is confirmed. Cloud calls answer in later frames, so the
 * tests run a few frames before looking. The cloud folder outlives the game object, which lets one
 * test replace the game and find the earlier save again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "items/InventoryText.h"
#include "online/CloudSave.h"
#include "online/OnlineTestScene.h"

namespace vornak::test {
namespace {

struct CloudFixture : ::testing::Test {
  TempDir cloud;
  // Held by pointer so that a test can swap in a fresh installation. The cloud folder is declared
  // first because each game is built on it and must be gone before it is removed.
  std::unique_ptr<OnlineTestScene> game = std::make_unique<OnlineTestScene>(cloud.path());

  // Looks the object up through game on each call, so it stays right after game is replaced; a
  // reference kept from before would dangle.
  CloudSave& Save() { return game->online->cloudSave; }
  StatsController& Stats() { return (**game).statsController; }
  // The record as the cloud holds it, written straight into the signed-in profile.
  void PutInCloud(const std::string& text) {
    std::optional<LocalGameServices::SavedGame> opened;
    auto& client = game->online->client;
    client.OpenWithAutomaticConflictResolution(
        CloudSave::SaveFileName, LocalGameServices::DataSource::ReadCacheOrNetwork,
        LocalGameServices::ConflictResolutionStrategy::UseLongestPlaytime,
        [&opened](SavedGameStatus, LocalGameServices::SavedGame g) { opened = g; });
    game->Frames(1);
    client.CommitUpdate(*opened, text, [](SavedGameStatus, LocalGameServices::SavedGame) {});
    game->Frames(1);
  }
  void SetDevice(int32_t level, int64_t exp, int32_t fights) {
    Stats().SetLevel(level);
    Stats().SetExp(exp);
    Stats().SetFights(fights);
  }
  // Starts from the device's own record, so the inventory texts are readable and only the three
  // values used for the comparison differ.
  CloudSave::SaveObject Record(int32_t level, int64_t exp, int32_t fights) {
    CloudSave::SaveObject record = Save().BuildSaveObject();
    record.level = level;
    record.exp = exp;
    record.fights = fights;
    return record;
  }
  void LoadForced() {
    // Takes away earlier popups, so whatever is showing afterwards comes from this load.
    game->HidePopups();
    Save().LoadGameFromCloud(true);
    game->Frames(10);
  }
};

TEST_F(CloudFixture, TheRecordHasExactlyTheEighteenKeysInOrder) {
  game->Start();
  const std::string json = Save().BuildSaveObject().ToJson();
  // The ordered form is needed: the default JSON type sorts its keys, which would hide a wrong
  // order.
  const auto parsed = nlohmann::ordered_json::parse(json);
  EXPECT_EQ(parsed.dump(), json) << "one compact line";
  std::vector<std::string> keys;
  for (const auto& [key, value] : parsed.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"backpack", "equipped", "level", "hp", "energy", "gold", "exp", "fights",
                                            "ruins", "tasks", "atk", "def", "taskInit", "taskKills", "taskKillsCount",
                                            "taskMonster", "taskItem", "taskItemLevel"}));
  EXPECT_TRUE(parsed["level"].is_number_integer());
  EXPECT_TRUE(parsed["backpack"].is_string());
}

// Missing keys leave 0 or empty text, and unknown keys are ignored. A wrong type refuses the whole
// record: a quoted or fractional level, a level of 3000000000 that does not fit in 32 bits, or a
// number where text belongs.
TEST_F(CloudFixture, ARecordReadsInAnyOrderWithExtraKeysAndRefusesOtherShapes) {
  auto record = CloudSave::SaveObject::FromJson(R"({"gold":-5,"level":7,"extra":[1,2],"taskMonster":"Rat"})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->level, 7);
  EXPECT_EQ(record->gold, -5);
  EXPECT_EQ(record->taskMonster, "Rat");
  EXPECT_EQ(record->fights, 0);
  EXPECT_EQ(record->backpack, "");
  for (const char* bad : {"", "not json", "[1]", R"({"level":"7"})", R"({"level":1.5})", R"({"level":3000000000})",
                          R"({"taskItem":4})"}) {
    EXPECT_FALSE(CloudSave::SaveObject::FromJson(bad)) << bad;
  }
}

// The device stands at level 9, 50 experience and 5 fights. A higher level wins even with nothing
// else, and a lower one loses whatever it has. At equal levels either a higher experience or more
// fights is enough, so 51 with 4 and 49 with 6 both win, while an exact tie does not.
TEST(CloudBetterCopyTest, LevelFirstThenExperienceOrFights) {
  struct Case {
    int32_t cloudLevel;
    int64_t cloudExp;
    int32_t cloudFights;
    bool better;
  } cases[] = {{10, 0, 0, true}, {8, 999, 999, false}, {9, 50, 5, false},
               {9, 51, 4, true}, {9, 49, 6, true},     {9, 49, 4, false}};
  for (const Case& c : cases) {
    CloudSave::SaveObject record;
    record.level = c.cloudLevel;
    record.exp = c.cloudExp;
    record.fights = c.cloudFights;
    EXPECT_EQ(CloudSave::IsBetter(record, 9, 50, 5), c.better)
        << c.cloudLevel << " " << c.cloudExp << " " << c.cloudFights;
  }
}

TEST_F(CloudFixture, ASaveOnOneProfileIsOfferedOnAFreshInstallation) {
  game->Start();
  game->SignInAs("Ann");
  ASSERT_TRUE(game->online->client.IsAuthenticated());
  Stats().SetLevel(20);
  Stats().SetGold(777);
  Stats().SetAttack(30);
  game->HidePopups();
  Save().SaveGameToCloud(true);
  // The flag is up as soon as the save is asked for and drops when the answer arrives some frames
  // later.
  EXPECT_TRUE(Save().isProcessing);
  game->Frames(5);
  EXPECT_FALSE(Save().isProcessing);
  EXPECT_EQ(game->InfoText(), (**game).localisation.Get("CLOUD_SAVE_SYNCED"));

  // A fresh installation: its own save folder, the same cloud; the silent sign-in at 4 s.
  game = std::make_unique<OnlineTestScene>(cloud.path());
  game->Start(6.0);
  ASSERT_TRUE(game->online->client.IsAuthenticated());
  ASSERT_TRUE(game->DialogShown());
  EXPECT_EQ(game->DialogText(), (**game).localisation.Format("CLOUD_SAVE_FOUND", {int64_t{20}, int64_t{777}}));
  EXPECT_EQ(Stats().GetLevel(), 1) << "nothing is written before the player agrees";

  (**game).menuController.GetPopups().DialogPopupBtn->Click();
  EXPECT_FALSE(game->DialogShown());
  EXPECT_EQ(Stats().GetLevel(), 20);
  EXPECT_EQ(Stats().GetGold(), 777);
  // 130, of which 100 comes from level 20 at 5 a level and 30 was set. Adding the level part a
  // second time while restoring would give 230.
  EXPECT_EQ(Stats().GetAttack(), 5 * 20 + 30);
  EXPECT_EQ(game->InfoText(), (**game).localisation.Get("CLOUD_SAVE_RESTORED"));
}

// None of these loads confirms the dialog, so the device stays at level 9 throughout and every
// case is compared with the same 9, 50 and 5. The last text is valid JSON without a level or
// inventories, and it counts as a failed load rather than as a worse copy.
TEST_F(CloudFixture, TheInteractiveDecisionNamesEveryOutcome) {
  game->Start();
  game->SignInAs("Ann");
  auto& lang = (**game).localisation;
  SetDevice(9, 50, 5);
  struct Case {
    std::string cloud;
    std::string message;  // info popup; empty: the restore dialog
  } cases[] = {
      {Record(9, 50, 5).ToJson(), lang.Get("CLOUD_RESTORE_NO_BETTER")},
      {Record(8, 900, 900).ToJson(), lang.Get("CLOUD_RESTORE_NO_BETTER")},
      {Record(9, 51, 0).ToJson(), ""},
      {Record(9, 0, 6).ToJson(), ""},
      {"this is not json", lang.Get("DATALOAD_FAILED")},
      {R"({"gold":5,"exp":100})", lang.Get("DATALOAD_FAILED")},
  };
  for (const Case& c : cases) {
    PutInCloud(c.cloud);
    LoadForced();
    if (c.message.empty()) {
      EXPECT_TRUE(game->DialogShown()) << c.cloud;
      EXPECT_FALSE(game->InfoShown()) << c.cloud;
    } else {
      EXPECT_FALSE(game->DialogShown()) << c.cloud;
      EXPECT_EQ(game->InfoText(), c.message) << c.cloud;
    }
    EXPECT_EQ(Stats().GetLevel(), 9);
  }
}

TEST_F(CloudFixture, AnUnreadableInventoryRestoresNothing) {
  game->Start();
  game->SignInAs("Ann");
  SetDevice(3, 0, 0);
  // Level 30 against 3 would be offered for certain, so the unreadable equipment text alone is
  // what stops it, before any dialog appears.
  CloudSave::SaveObject record = Record(30, 0, 0);
  record.equipped = "garbage";
  PutInCloud(record.ToJson());
  LoadForced();
  EXPECT_FALSE(game->DialogShown());
  EXPECT_EQ(game->InfoText(), (**game).localisation.Get("DATALOAD_FAILED"));
  EXPECT_EQ(Stats().GetLevel(), 3);
}

TEST_F(CloudFixture, TheRestoreWritesTheRecordAndKeepsTheTaskFlagUnlessSet) {
  game->Start();
  // Raised on the device first, so that a record with taskInit 0 has a flag it could wrongly
  // clear.
  Stats().SetTasksInitiated();
  CloudSave::SaveObject record = Record(12, 345, 67);
  // A separate copy, so setting the level does not touch the item behind GetItem.
  auto item = std::make_shared<Items::Item>(*(**game).items.GetItem(0));
  item->level = 7;
  record.backpack = InventoryText::Scramble({item});
  record.equipped = InventoryText::Scramble({});
  record.hp = 1234;
  record.energy = 99;
  record.gold = 1000000;
  record.ruins = 4;
  record.tasks = 2;
  record.atk = 130;
  record.def = 44;
  record.taskInit = 0;
  record.taskKills = 3;
  record.taskKillsCount = 20;
  record.taskMonster = "Rat";
  record.taskItem = "Stick";
  record.taskItemLevel = 5;
  // Called directly, which skips the sign-in, the comparison and the dialog and tests the writing
  // alone.
  Save().Restore(record);
  StatsController& s = Stats();
  EXPECT_EQ(s.GetLevel(), 12);
  EXPECT_EQ(s.GetHp(), 1234);
  EXPECT_EQ(s.GetEnergy(), 99);
  EXPECT_EQ(s.GetGold(), 1000000);
  EXPECT_EQ(s.GetExp(), 345);
  EXPECT_EQ(s.GetFights(), 67);
  EXPECT_EQ(s.GetRuinsDiscovered(), 4);
  EXPECT_EQ(s.GetTasksCompleted(), 2);
  // The record's attack is the total, level part included. Adding 5 for each of the 12 levels on
  // top would give 190.
  EXPECT_EQ(s.GetAttack(), 130);
  EXPECT_EQ(s.GetDefence(), 44);
  EXPECT_EQ(s.TasksInitiated(), 1) << "taskInit 0 leaves the device's flag alone";
  EXPECT_EQ(s.GetCurrentTaskKills(), 3);
  EXPECT_EQ(s.GetCurrentTaskMonstersCount(), 20);
  EXPECT_EQ(s.GetCurrentTaskMonster(), "Rat");
  EXPECT_EQ(s.GetCurrentTaskItem(), "Stick");
  EXPECT_EQ(s.GetCurrentTaskItemLevel(), 5);
  // The restored backpack replaces what the device held instead of being added to it.
  ASSERT_EQ((**game).items.GetInventory().size(), 1u);
  EXPECT_EQ((**game).items.GetInventory()[0]->level, 7);
}

TEST_F(CloudFixture, SignedOutRequestsAskForASignInOnlyWhenForced) {
  game->Start();
  Save().SaveGameToCloud(false);
  Save().LoadGameFromCloud(false);
  game->Frames(3);
  EXPECT_FALSE(game->InfoShown());
  EXPECT_FALSE(game->online->pages.IsOpen());
  Save().SaveGameToCloud(true);
  EXPECT_EQ(game->InfoText(), (**game).localisation.Get("GOOGLEPLAY_LOGIN_FAILED"));
  EXPECT_TRUE(game->online->pages.IsOpen()) << "the sign-in page is shown";
}

TEST_F(CloudFixture, AForcedLoadWhileASaveWaitsAnswersLoginFailed) {
  game->Start();
  game->SignInAs("Ann");
  game->HidePopups();
  Save().SaveGameToCloud(false);
  // No frame runs between the two calls, so the save is still pending. The load is turned away
  // with the login message although the player is signed in, and the save still completes.
  Save().LoadGameFromCloud(true);
  EXPECT_EQ(game->InfoText(), (**game).localisation.Get("GOOGLEPLAY_LOGIN_FAILED"));
  game->Frames(5);
  EXPECT_FALSE(Save().isProcessing);
}

TEST_F(CloudFixture, AnEmptyCloudSaysNotFoundAndAnEmptyCopySaysNothing) {
  game->Start();
  game->SignInAs("Ann");
  LoadForced();
  EXPECT_EQ(game->InfoText(), (**game).localisation.Get("CLOUD_SAVE_NOTFOUND"));
  // Here a saved game exists but its text is empty, which is passed over in silence, unlike a save
  // that is not there at all.
  PutInCloud("");
  LoadForced();
  EXPECT_FALSE(game->InfoShown());
  EXPECT_FALSE(game->DialogShown());
}

}  // namespace
}  // namespace vornak::test
