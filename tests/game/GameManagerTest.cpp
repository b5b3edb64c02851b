/*
 * Runs a whole scene on a virtual clock and checks what the game manager does as time passes:
 * energy, terms, status bars, music and reset. Tests prepare the stored state first, then load the
 * scene and run frames, because start-up acts on what it finds stored. Time moves in two ways: Run
 * plays it frame by frame, while advancing the clock directly stands for time away. The restart
 * test keeps its store on disk, so that a second scene can read what the first one wrote.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/widgets/Slider.h"
#include "game/GameManager.h"
#include "game/NumberFormat.h"
#include "state/EncryptorDecryptor.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  StatsController& stats() { return scene->statsController; }
  // A player past the first start: terms accepted, so the start-up leaves energy alone.
  void StartReturningPlayer(int32_t energy) {
    // Must come before Load: without accepted terms, start-up would fill energy to 500 after three
    // seconds and spoil the numbers. The one frame below already adds a point, so a player stored
    // with 100 has 101 on return.
    stats().AcceptTOS(true);
    stats().SetEnergy(energy);
    scene->Load();
    scene->Frame();
  }
  // The order matters: pausing stores the time, the clock then jumps with no frames run, and
  // resuming credits the difference.
  void AwayFor(double seconds) {
    scene->frameLoop.SetPaused(true);
    scene->virtualClock()->Advance(seconds);
    scene->frameLoop.SetPaused(false);
  }
  test::TestScene scene;
};

TEST_F(GameManagerTest, FirstStartShowsTermsAndFillsEnergyAfterThreeSeconds) {
  scene->Load();
  scene->Run(2.9);
  EXPECT_FALSE(scene->menuController.GetPopups().TOSPopup->ActiveSelf());
  EXPECT_LT(stats().GetEnergy(), 20);  // regenerating from 0 since the first second
  EXPECT_GT(stats().GetEnergy(), 0);
  scene->Run(0.6);
  EXPECT_TRUE(scene->menuController.GetPopups().TOSPopup->ActiveSelf());
  EXPECT_EQ(stats().GetEnergy(), 500);
  scene->gameManager.AcceptTOS();
  EXPECT_TRUE(stats().CheckTOS());
  EXPECT_FALSE(scene->menuController.GetPopups().TOSPopup->ActiveSelf());
}

TEST_F(GameManagerTest, RegeneratesFourPerSecondUpToTheCap) {
  StartReturningPlayer(100);
  EXPECT_EQ(stats().GetEnergy(), 101);  // the start-up's single point
  scene->Run(1.0);                      // first step at 1 s
  EXPECT_EQ(stats().GetEnergy(), 102);
  // Ten seconds at four points each add 40, from 102 to 142.
  scene->Run(10.0);
  EXPECT_EQ(stats().GetEnergy(), 142);
  stats().SetEnergy(499);
  scene->Run(0.25);
  EXPECT_EQ(stats().GetEnergy(), 500);
  scene->Run(0.25);
  EXPECT_EQ(stats().GetEnergy(), 500);
}

TEST_F(GameManagerTest, TimeAwayIsCreditedOnReturn) {
  StartReturningPlayer(0);
  // Credit is four points a second up to the cap of 500: 30 s give 120, and 125 s reach the cap
  // exactly. A clock set back gives nothing, and neither does 0.4 s, although 0.4 * 4 is more than
  // 1. The huge last case must stop at the cap rather than overflow 32 bits.
  struct Case {
    double seconds;
    int32_t gained;
  } cases[] = {{30, 120}, {0.4, 0}, {-3600, 0}, {125, 500}, {31.0 * 24 * 3600, 500}, {1e12, 500}};
  for (const auto& c : cases) {
    stats().SetEnergy(0);
    AwayFor(c.seconds);
    EXPECT_EQ(stats().GetEnergy(), c.gained) << c.seconds;
  }
}

TEST_F(GameManagerTest, UnreadableLastTimeCountsAsNoTimeAway) {
  // This value unscrambles but is no date. The raw "%%%" written to the store below fails one step
  // earlier, at unscrambling; both must count as no time away.
  stats().WriteText(GameManager::LastTimeKey, "yesterday-ish");
  StartReturningPlayer(10);
  EXPECT_EQ(stats().GetEnergy(), 11);
  scene->store->SetString(EncryptorDecryptor::GetSha256Hash(GameManager::LastTimeKey), "%%%");
  scene->frameLoop.SetPaused(true);  // rewrites LastTime: corrupt it again after
  scene->store->SetString(EncryptorDecryptor::GetSha256Hash(GameManager::LastTimeKey), "%%%");
  // With a readable time these 60 seconds would be worth 240 points; energy has to stay at 11.
  scene->virtualClock()->Advance(60);
  scene->frameLoop.SetPaused(false);
  EXPECT_EQ(stats().GetEnergy(), 11);
}

TEST_F(GameManagerTest, StatusBlockShowsTheDisplayCopy) {
  stats().SetHp(1500);
  stats().SetLevel(4);  // max health 20.25 * 4² -> 1296? computed by the formula
  StartReturningPlayer(0);
  const auto& bars = scene->PageOf(PageId::Start).Status().Parts();
  EXPECT_EQ(bars.levelText->Text(), scene->localisation.Get("LEVEL") + ": 4");
  EXPECT_EQ(bars.hpText->Text(), "HP: 1.5K/" + ChangeNumber(stats().GetMaxHp()) + " <sprite index=0>");
  EXPECT_EQ(bars.energyText->Text(), scene->localisation.Get("ENERGY") + ": 1/500 [4/s]");
  EXPECT_EQ(bars.goldText->Text(), scene->localisation.Get("GOLD") + ": 1K");
  // The slider holds the filled share, not the points: the first frame's single point out of 500.
  EXPECT_FLOAT_EQ(bars.energySlider->Value(), 1.0f / 500.0f);
  stats().SetLevel(4000);
  scene->gameManager.RefreshBars();
  EXPECT_FLOAT_EQ(bars.levelSlider->Value(), 1.0f);  // nothing more to gather at the top
}

// Three clips are moved on by three Finish calls after the one-second routine, so the list wraps:
// a, b, then c, a, b.
TEST_F(GameManagerTest, MusicPlaysClipsInOrderEndlessly) {
  scene->gameManager.SetAudioClips({"a", "b", "c"});
  StartReturningPlayer(0);  // first frame: nothing plays yet, so clip a starts
  scene->Run(1.0);          // the one-second routine moves on to the next clip
  for (int i = 0; i < 3; ++i) {
    scene->music.Finish();
    scene->Frame();
  }
  EXPECT_EQ(scene->music.Played(), (std::vector<std::string>{"a", "b", "c", "a", "b"}));
}

TEST_F(GameManagerTest, ResetAllForgetsEverything) {
  scene->dataFolder.Write(InventoryFiles::Backpack, "x");
  scene->dataFolder.Write(InventoryFiles::Equipped, "y");
  StartReturningPlayer(300);
  stats().SetGold(5);
  scene->gameManager.ResetAll();
  // A reset brings back a new player's 1000 gold, not 0.
  EXPECT_EQ(stats().GetGold(), 1000);
  EXPECT_FALSE(stats().CheckTOS());
  EXPECT_FALSE(scene->dataFolder.Exists(InventoryFiles::Backpack));
  EXPECT_FALSE(scene->dataFolder.Exists(InventoryFiles::Equipped));
  scene->gameManager.ResetAll();  // nothing left to delete is fine
}

TEST(GameManagerRestartTest, RestartKeepsEveryNumberAndCreditsTheTimeClosed) {
  test::TestScene scene(/*memoryStore=*/false);
  scene->Load();
  // Runs past the three-second mark, so the first start's energy fill is over and cannot replace
  // the 10 set below.
  scene->Run(3.5);
  scene->gameManager.AcceptTOS();
  // Zero is the telling value here: if it were lost or taken for absent, the restart would show
  // the default 1000.
  scene->statsController.SetGold(0);
  scene->statsController.SetEnergy(10);
  scene->statsController.SetCurrentTaskMonster("Bat");
  scene->frameLoop.Quit();
  scene->virtualClock()->Advance(20);
  scene.Restart();
  EXPECT_EQ(scene->statsController.GetGold(), 0);
  EXPECT_EQ(scene->statsController.GetCurrentTaskMonster(), "Bat");
  scene->Load();
  scene->Frame();
  // The 10 stored, 20 closed seconds at 4 each, and the point from the first frame: 91.
  EXPECT_EQ(scene->statsController.GetEnergy(), 10 + 80 + 1);

  // Nothing in the save folder's store reads as a name or a value of the game.
  std::string bytes;
  // SQLite can hold recent writes in its write-ahead log before they reach the main file, so both
  // are searched. A file that is not there adds no bytes.
  for (const char* file : {"preferences.db", "preferences.db-wal"}) {
    std::ifstream in(scene.dir.path() / file, std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(in), {});
  }
  // Without this, reading nothing at all would let every search below pass.
  ASSERT_FALSE(bytes.empty());
  for (const char* readable : {"Gold", "Energy", "TOS", "LastTime", "CurrentTaskMonster", "Bat", "2026-"}) {
    EXPECT_EQ(bytes.find(readable), std::string::npos) << readable;
  }
}

}  // namespace
}  // namespace vornak
