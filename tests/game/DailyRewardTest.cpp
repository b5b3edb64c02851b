#include <gtest/gtest.h>

#include "support/TestScene.h"

namespace vornak {
namespace {

// One start of the game on a given day: the check runs three seconds after start-up.
struct Start {
  const char* day;
  bool popup;
  int64_t goldGained;
  const char* streakAfter;
};

class DailyRewardTest : public ::testing::Test {
 protected:
  // Restarts the game on that day as a level 1 player with no experience; returns the gold gained.
  int64_t StartOn(const std::string& day) {
    scene.Restart();
    scene->virtualClock()->Set(*engine::DateTime::Parse(day + " 10:00:00"));
    scene->statsController.AcceptTOS(true);
    scene->statsController.SetExp(0);
    int64_t before = scene->statsController.GetGold();
    scene->Load();
    scene->Run(3.5);
    return scene->statsController.GetGold() - before;
  }
  test::TestScene scene{/*memoryStore=*/false};
};

TEST_F(DailyRewardTest, PaysOnlyOnConsecutiveDays) {
  const Start starts[] = {
      {"2026-04-01", false, 0, nullptr},  // first start: the day is recorded
      {"2026-04-01", false, 0, nullptr},  // same day again
      {"2026-04-02", true, 100000, "1"},
      {"2026-04-02", false, 0, "1"},      // at most once a day
      {"2026-04-03", true, 100000, "2"},
      {"2026-04-05", false, 0, "0"},      // a skipped day resets the count
      {"2026-04-06", true, 100000, "1"},
      {"2026-03-01", false, 0, "0"},      // the clock set back
  };
  for (const Start& s : starts) {
    EXPECT_EQ(StartOn(s.day), s.goldGained) << s.day;
    const auto& popups = scene->menuController.GetPopups();
    EXPECT_EQ(popups.InfoPopup->ActiveSelf(), s.popup) << s.day;
    EXPECT_EQ(scene->statsController.GetExp(), s.popup ? 100 : 0) << s.day;
    if (s.popup) {
      EXPECT_EQ(popups.InfoPopupText->Text(),
                scene->localisation.Format("DAILY_REWARD", {int64_t{std::stoi(s.streakAfter)}, int64_t{100000},
                                                            int64_t{100}}));
    }
    if (s.streakAfter) EXPECT_EQ(scene->statsController.ReadText("LastDayStreak").value_or("absent"), s.streakAfter);
    EXPECT_EQ(scene->statsController.ReadText("LastDay").value_or(""), std::string(s.day) + " 00:00:00");
  }
}

TEST_F(DailyRewardTest, UnreadableDayStampCountsAsAbsent) {
  scene->statsController.WriteText("LastDay", "not a day");
  StartOn("2026-04-10");
  EXPECT_FALSE(scene->menuController.GetPopups().InfoPopup->ActiveSelf());
  EXPECT_EQ(scene->statsController.ReadText("LastDay").value_or(""), "2026-04-10 00:00:00");
}

TEST_F(DailyRewardTest, TopLevelPaysGoldOnly) {
  scene->statsController.WriteText("LastDay", "2026-04-09 00:00:00");
  scene->statsController.SetLevel(4000);
  EXPECT_EQ(StartOn("2026-04-10"), 4000LL * 100000);
  EXPECT_EQ(scene->statsController.GetExp(), 0);
}

}  // namespace
}  // namespace vornak
