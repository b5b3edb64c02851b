// The backups of the save: three generations, newest first, each restoring the entries and both
// files exactly as they were; a damaged generation is refused without touching the save.
#include <gtest/gtest.h>

#include <fstream>

#include "app/SaveBackups.h"
#include "engine/DataFolder.h"
#include "engine/DebugLog.h"
#include "engine/LocalClock.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/StorageError.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

class SaveBackupsTest : public ::testing::Test {
 protected:
  SaveBackupsTest() { log.SetEchoToStderr(false); }
  // One round of play: the entries and the files all say which round it was.
  void Play(int round) {
    store.SetString("Gold", "gold " + std::to_string(round));
    store.SetInt("Sound", round);
    folder.Write("/Inventory.dat", "backpack " + std::to_string(round));
    // Only even rounds have an equipped file, so its absence is part of the state too: restoring
    // round 3 must leave none, restoring round 2 must bring it back.
    if (round % 2 == 0)
      folder.Write("/InventoryEquipped.dat", "equipped " + std::to_string(round));
    else
      folder.Delete("/InventoryEquipped.dat");
  }
  void ExpectRound(int round) {
    // The fallbacks "" and -1 are values no round writes, so a missing entry fails here.
    EXPECT_EQ(store.GetString("Gold", ""), "gold " + std::to_string(round));
    EXPECT_EQ(store.GetInt("Sound", -1), round);
    EXPECT_EQ(folder.Read("/Inventory.dat"), "backpack " + std::to_string(round));
    EXPECT_EQ(folder.Exists("/InventoryEquipped.dat"), round % 2 == 0);
  }

  // Members are built in this order and destroyed in reverse: the directory exists before the
  // store opens its database in it, and outlives the store.
  test::TempDir dir;
  engine::DebugLog log;
  engine::SqlitePreferenceStore store{dir.path() / "preferences.db", log};
  engine::DataFolder folder{dir.path()};
  engine::VirtualClock clock{engine::DateTime::FromCivil(2026, 3, 10, 12)};
  SaveBackups backups{store, &store, folder, clock, log, {"/Inventory.dat", "/InventoryEquipped.dat"}};
};

TEST_F(SaveBackupsTest, KeepsThreeGenerationsNewestFirstAndRestoresEachWhole) {
  EXPECT_TRUE(backups.List().empty());
  for (int round = 1; round <= 4; ++round) {
    Play(round);
    clock.Advance(1800);
    const SaveBackups::Backup taken = backups.TakeBackup(round == 1 ? "start" : "play");
    EXPECT_EQ(taken.generation, 1);
  }
  const auto list = backups.List();
  ASSERT_EQ(list.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list[static_cast<size_t>(i)].generation, i + 1);
    // Entry i holds round 4 - i, stamped half an hour per round after 12:00: round 4 at 14:00,
    // round 2 at 13:00. Round 1, the one with reason "start", has dropped out.
    EXPECT_EQ(list[static_cast<size_t>(i)].taken.Format(),
              engine::DateTime::FromCivil(2026, 3, 10, 12).PlusSeconds(1800.0 * (4 - i)).Format());
    EXPECT_EQ(list[static_cast<size_t>(i)].reason, "play");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "backups" / "4"));

  Play(9);
  store.SetString("Extra", "not in any backup");
  // Generation g holds round 5 - g, so 2, 3, 1 give rounds 3, 2, 4. Going out of order shows that
  // a restore does not renumber the generations.
  for (int generation : {2, 3, 1}) {
    SCOPED_TRACE(generation);
    backups.Restore(generation);
    ExpectRound(5 - generation);
    EXPECT_FALSE(store.HasKey("Extra"));
  }
}

TEST_F(SaveBackupsTest, ADamagedGenerationIsRefusedAndTheSaveStaysAsItIs) {
  Play(2);
  backups.TakeBackup("start");
  Play(3);
  // The temporary stream closes at the end of this statement, so the bytes are written before
  // Restore reads them. Only the database copy is damaged, and the live item files must still stay
  // at round 3.
  std::ofstream(dir.path() / "backups" / "1" / "preferences.db", std::ios::trunc) << "not a database at all";
  EXPECT_THROW(backups.Restore(1), engine::StorageError);
  ExpectRound(3);
  EXPECT_THROW(backups.Restore(2), engine::StorageError);  // there is no second generation
  ExpectRound(3);
}

}  // namespace
}  // namespace vornak
