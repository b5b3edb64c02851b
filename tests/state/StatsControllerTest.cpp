/*
 * Exercises the player's numbers from the setters and adders, through the scrambled preference
 * store, and back out of the getters. Each test gets a fresh headless scene with an in-memory
 * store, and looks at what a call leaves behind: the stored entry, the change signal, the
 * leaderboard scores, the analytics events, the log lines or the widgets. Several tests plant raw
 * entries first, to see how the getters treat values that the setters would not have written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/MemoryPreferenceStore.h"
#include "engine/widgets/InputField.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"
#include "state/StatsController.h"
#include "support/RecordingGameServices.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

// The fixture wires a recording services client into the scene, so that scores reported by the
// controller can be read back from services.scores. SetUp must do this before the test body runs,
// or those reports would not reach the recorder.
class StatsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene->achievementReporter.SetGameServices(services);
    // The repair test counts log lines, so the log has to keep them.
    scene->log.SetKeepLines(true);
  }
  StatsController& stats() { return scene->statsController; }
  // The cast is unchecked. It holds because the scene is built with memoryStore at its default of
  // true; a scene made with false must not use this helper.
  engine::MemoryPreferenceStore& store() { return static_cast<engine::MemoryPreferenceStore&>(*scene->store); }
  // Writes an entry in its stored form, with a hashed name and a scrambled value, but without the
  // controller's checks and signals. This lets a test plant a value such as level -3.
  void StoreRaw(const std::string& key, const std::string& readable) {
    store().SetString(EncryptorDecryptor::GetSha256Hash(key), EncryptorDecryptor::EncryptDecrypt(true, readable));
  }
  test::TestScene scene;
  test::RecordingGameServices services;
};

TEST_F(StatsControllerTest, EmptyStoreGivesTheNewPlayersNumbers) {
  EXPECT_EQ(stats().GetLevel(), 1);
  EXPECT_EQ(stats().GetHp(), 20);
  EXPECT_EQ(stats().GetMaxHp(), 20);
  EXPECT_EQ(stats().GetEnergy(), 0);
  EXPECT_EQ(stats().GetGold(), 1000);
  EXPECT_EQ(stats().GetExp(), 0);
  EXPECT_EQ(stats().GetAttack(), 5);
  EXPECT_EQ(stats().GetDefence(), 0);
  EXPECT_EQ(stats().GetCurrentTaskMonster(), "Rat");
  EXPECT_EQ(stats().GetCurrentTaskItem(), "Short sword");
  EXPECT_EQ(stats().GetCurrentTaskItemLevel(), 15);
  EXPECT_EQ(stats().GetCurrentTaskMonstersCount(), 100);
  EXPECT_FALSE(stats().CheckTOS());
  EXPECT_EQ(stats().GetAutoHealValue(), 70);
  EXPECT_FALSE(stats().GetHealType());
  // The defaults come from the getters alone. If a read stored them, merely looking at a new
  // player would create entries.
  EXPECT_TRUE(store().Entries().empty()) << "reading must not write";
}

TEST_F(StatsControllerTest, AddsKeepTheirBounds) {
  // The new player's 1000 gold minus 5000 stops at 0 instead of going to -4000.
  stats().AddGold(-5000);
  EXPECT_EQ(stats().GetGold(), 0);
  stats().AddExp(-1);
  EXPECT_EQ(stats().GetExp(), 0);
  stats().SetEnergy(495);
  // Energy is capped only from above: 495 + 10 stops at 500, while 500 - 600 goes through to -100.
  stats().AddEnergy(10);
  EXPECT_EQ(stats().GetEnergy(), 500);
  stats().AddEnergy(-600);
  EXPECT_EQ(stats().GetEnergy(), -100);
  stats().SetHp(5);
  // Health may also go below zero: 5 - 8 is kept as -3.
  stats().AddHp(-8);
  EXPECT_EQ(stats().GetHp(), -3);
}

TEST_F(StatsControllerTest, StoredZeroIsNotTheDefault) {
  // A missing entry reads as 1000 gold and a target of 100, so a getter that took 0 for "not
  // stored" would hand those back here.
  stats().SetGold(0);
  stats().SetCurrentTaskMonstersCount(0);
  EXPECT_EQ(stats().GetGold(), 0);
  EXPECT_EQ(stats().GetCurrentTaskMonstersCount(), 0);
}

TEST_F(StatsControllerTest, MilestoneLevelsShowTheirPhrase) {
  auto& info = *scene->menuController.GetPopups().InfoPopup;
  // Reaching 3000 opens no popup. The text under the key LEVEL_3000 appears on the step from 3999
  // to 4000.
  stats().SetLevel(2999);
  stats().AddLevel(1);
  EXPECT_FALSE(info.ActiveSelf());
  stats().SetLevel(3999);
  stats().AddLevel(1);
  EXPECT_TRUE(info.ActiveSelf());
  EXPECT_EQ(scene->menuController.GetPopups().InfoPopupText->Text(), scene->localisation.Get("LEVEL_3000"));
  EXPECT_EQ(stats().GetLevel(), 4000);
}

TEST_F(StatsControllerTest, EveryWriteAnnouncesItsKeyAndWhetherPlayRaisedIt) {
  std::vector<std::pair<PlayerField, bool>> heard;
  // The handler writes to heard by reference, so the list must live as long as writes are made
  // through this controller.
  stats().changed.Connect(
      [&](const StatsController::Change& change) { heard.emplace_back(change.field, change.added); });
  using K = PlayerField;
  // The flag tells which kind of call was made, not the sign of the amount: AddGold(-5) announces
  // true although the gold falls, and setters announce false. Rejected input and plain reads
  // announce nothing.
  const struct {
    std::function<void()> write;
    std::vector<std::pair<K, bool>> announced;
  } cases[] = {
      {[&] { stats().SetLevel(3); }, {{K::Level, false}}},
      {[&] { stats().AddLevel(1); }, {{K::Level, true}}},
      {[&] { stats().AddGold(-5); }, {{K::Gold, true}}},
      {[&] { stats().AddFight(); }, {{K::Fights, true}}},
      {[&] { stats().SetCurrentTaskMonster("Rat"); }, {{K::TaskMonster, false}}},
      {[&] { stats().ToggleHealType(true); }, {{K::HealWithEnergy, false}}},
      {[&] { stats().ChangeAutoHealValue("40"); }, {{K::AutoHealPercent, false}}},
      {[&] { stats().ChangeAutoHealValue("forty"); }, {}},  // not a number: nothing written
      {[&] { stats().GetGold(); }, {}},
  };
  for (const auto& c : cases) {
    // Clearing before each write makes the comparison exact: an extra or a missing announcement
    // fails the case that caused it.
    heard.clear();
    c.write();
    EXPECT_EQ(heard, c.announced);
  }
}

TEST_F(StatsControllerTest, TaskKillsNeverPassTheTarget) {
  stats().SetCurrentTaskMonstersCount(2);
  // Five kills against a target of 2 leave the count at 2, so the surplus is dropped rather than
  // carried over.
  for (int i = 0; i < 5; ++i) stats().AddCurrentTaskKill();
  EXPECT_EQ(stats().GetCurrentTaskKills(), 2);
}

TEST_F(StatsControllerTest, OnlyOneCountsAsAcceptedTerms) {
  // A plain non-zero test would accept the stored 2 as consent.
  StoreRaw("TOS", "2");
  EXPECT_FALSE(stats().CheckTOS());
  stats().AcceptTOS(true);
  EXPECT_TRUE(stats().CheckTOS());
  stats().AcceptTOS(false);
  EXPECT_FALSE(stats().CheckTOS());
}

TEST_F(StatsControllerTest, AutoHealThresholdIsParsedAndClamped) {
  // The cases run in order on one controller. "+7" stores 7, and the rejected inputs after it must
  // leave that 7 alone. Outer spaces and a plus sign are accepted, numbers beyond 0 to 100 are
  // clamped, and an inner space or a value too big for 32 bits is rejected.
  struct Case {
    const char* typed;
    int32_t stored;
    bool logged;
  } cases[] = {{"150", 100, true}, {"-5", 0, true}, {" 42 ", 42, true},        {"+7", 7, true},
               {"abc", 7, false},  {"", 7, false},  {"99999999999", 7, false}, {"4 2", 7, false}};
  for (const auto& c : cases) {
    // Empties the recorder, so that the count below covers this one call only.
    scene->recordedEvents.TakeEvents();
    stats().ChangeAutoHealValue(c.typed);
    EXPECT_EQ(stats().GetAutoHealValue(), c.stored) << c.typed;
    auto events = scene->recordedEvents.TakeEvents();
    ASSERT_EQ(events.size(), c.logged ? 1u : 0u) << c.typed;
    if (c.logged) {
      EXPECT_EQ(events[0].name, "change_auto_heal_value");
      // The event carries the value after clamping: typing 150 logs 100.
      EXPECT_EQ(events[0].params, (AnalyticsParams{{"value", int64_t{c.stored}}}));
    }
  }
}

TEST_F(StatsControllerTest, HealTypeSwitchesIndicatorsAndLogs) {
  stats().ToggleHealType(true);
  EXPECT_TRUE(stats().GetHealType());
  // The two indicators exclude each other, so each switch must turn one on and the other off.
  EXPECT_TRUE(scene->fightPage.healTypeEnergy.ActiveSelf());
  EXPECT_FALSE(scene->fightPage.healTypeGold.ActiveSelf());
  stats().ToggleHealType(false);
  EXPECT_FALSE(scene->fightPage.healTypeEnergy.ActiveSelf());
  EXPECT_TRUE(scene->fightPage.healTypeGold.ActiveSelf());
  // Taken once after both switches, so the events also prove their order: energy first, then gold.
  auto events = scene->recordedEvents.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].params, (AnalyticsParams{{"type", std::string("energy")}}));
  EXPECT_EQ(events[1].params, (AnalyticsParams{{"type", std::string("gold")}}));
}

TEST_F(StatsControllerTest, StartShowsStoredHealSettingsWithoutNotifying) {
  stats().ToggleHealType(true);
  stats().ChangeAutoHealValue("35");
  int notified = 0;
  // Attached after the settings are stored and before Start, so it counts only what Start itself
  // triggers. A notification here would treat the restored value as if the player had typed it.
  scene->fightPage.healInput.onValueChanged.push_back([&](const std::string&) { ++notified; });
  scene->fightPage.Start();
  EXPECT_EQ(scene->fightPage.healInput.Text(), "35");
  EXPECT_EQ(notified, 0);
  EXPECT_TRUE(scene->fightPage.healTypeEnergy.ActiveSelf());
}

TEST_F(StatsControllerTest, MaxHealthFollowsTheLevelFormula) {
  // Up to level 249 the values equal (4.5 × level)² without the fraction: level 3 gives 13.5² =
  // 182.25, so 182. At 250 the factor is 45. There the exact 126562500 does not fit a float, whose
  // steps are 8 wide at that size, so the result ends in 496. Doing the sum in doubles or integers
  // would change it.
  struct Case {
    int32_t level;
    int64_t maxHp;
  } cases[] = {{1, 20},       {2, 81},        {3, 182},        {5, 506},
               {100, 202500}, {249, 1255520}, {250, 126562496}};  // 250: 11250² as the float products round it
  for (const auto& c : cases) {
    stats().SetLevel(c.level);
    EXPECT_EQ(stats().GetMaxHp(), c.maxHp) << c.level;
  }
}

// A level outside the table (a damaged store, a cloud record) would index outside it: it is
// repaired to the nearest level when read, written back, and logged once.
TEST_F(StatsControllerTest, AStoredLevelOutsideTheTableIsRepairedWhenRead) {
  struct Case {
    const char* stored;
    int32_t level;
  };
  for (const Case& c :
       {Case{"-3", 1}, Case{"0", 1}, Case{"-2147483648", 1}, Case{"4001", 4000}, Case{"2147483647", 4000}}) {
    SCOPED_TRACE(c.stored);
    StoreRaw("Level", c.stored);
    // The log also holds the lines of earlier cases, so each case compares with the count taken
    // just before its first read.
    const size_t linesBefore = scene->log.Lines().size();
    EXPECT_EQ(stats().GetLevel(), c.level);
    EXPECT_EQ(stats().GetMaxHp(), StatsController::MaxHpForLevel(c.level));
    // These calls need the level too. Since the first read wrote the repaired value back, they
    // find a valid one, and the line count below must not grow again.
    scene->experienceController.GetExperienceToNextLevel();
    scene->experienceController.GetTotalExperience();
    // Reads the store directly, because GetLevel would return the repaired level even if it had
    // not been saved.
    EXPECT_EQ(store().GetString(EncryptorDecryptor::GetSha256Hash("Level"), "0"),
              EncryptorDecryptor::EncryptDecrypt(true, std::to_string(c.level)));
    const auto lines = scene->log.Lines();
    ASSERT_EQ(lines.size(), linesBefore + 1);
    // The line must name the value as it was stored, such as "level 4001", and not the level it
    // was repaired to.
    EXPECT_NE(lines.back().find(std::string("level ") + c.stored), std::string::npos) << lines.back();
  }
}

TEST_F(StatsControllerTest, AttackAddsFivePerLevelToTheEquipment) {
  stats().SetLevel(10);
  stats().SetAttack(7);
  // 7 from the equipment plus 5 × 10 for the level gives 57. Defence gets no such addition and
  // reads back as set.
  EXPECT_EQ(stats().GetAttack(), 57);
  stats().SetDefence(3);
  EXPECT_EQ(stats().GetDefence(), 3);
}

TEST_F(StatsControllerTest, CountersReportTheirNewTotalsAndSettersDoNot) {
  stats().AddFight();
  stats().AddFight();
  stats().AddRuinDiscovered();
  stats().AddTaskCompleted();
  stats().SetFights(50);
  stats().SetRuinsDiscovered(5);
  stats().SetTasksCompleted(9);
  stats().AddLevel(1);
  stats().SetLevel(7);
  // The adders for fights, ruins and tasks report the total after the increase, and their setters
  // add no score. Level behaves differently: going from 1 to 2 with AddLevel leaves no score,
  // while SetLevel(7) leaves a 7.
  EXPECT_EQ(services.scores, (std::vector<std::pair<std::string, int64_t>>{{LeaderboardIds::kTotalFights, 1},
                                                                           {LeaderboardIds::kTotalFights, 2},
                                                                           {LeaderboardIds::kTotalRuinsDiscovered, 1},
                                                                           {LeaderboardIds::kTotalTasksCompleted, 1},
                                                                           {LeaderboardIds::kHighestLevel, 7}}));
  EXPECT_EQ(stats().GetFights(), 50);
}

TEST_F(StatsControllerTest, StoreHoldsNothingReadable) {
  stats().SetGold(123456);
  stats().SetCurrentTaskMonster("Goblin King");
  for (const auto& [name, value] : store().Entries()) {
    EXPECT_EQ(name.size(), 64u);
    // Entries that hold another type than text are passed over; their names are still checked.
    if (auto* text = std::get_if<std::string>(&value)) {
      EXPECT_EQ(text->find("123456"), std::string::npos);
      EXPECT_EQ(text->find("Goblin"), std::string::npos);
    }
  }
}

TEST_F(StatsControllerTest, UnreadableEntryIsAFormatError) {
  // Two layers can fail: this text cannot be unscrambled, while "twelve" unscrambles well but is
  // not a number. Both must surface as FormatError and not as a default value.
  store().SetString(EncryptorDecryptor::GetSha256Hash("Gold"), "not base64!");
  EXPECT_THROW(stats().GetGold(), FormatError);
  StoreRaw("Level", "twelve");
  EXPECT_THROW(stats().GetLevel(), FormatError);
}

// Every stored field goes through its own entry: a value set through the table reads back through
// the table and through the field's getter, and lands in the entry named by its store key.
TEST_F(StatsControllerTest, TheFieldTableReachesEveryStoredNumber) {
  // The level is fixed at 3 because attack and maximum health depend on it.
  stats().SetLevel(3);
  for (const PlayerFieldInfo& info : kPlayerFields) {
    // A derived field is computed from others and has no entry of its own, so setting it is a
    // programming error.
    if (info.storage == FieldStorage::Derived) {
      EXPECT_THROW(stats().Set(info.field, int64_t{1}), std::logic_error) << info.consoleName;
      continue;
    }
    const std::string entry = EncryptorDecryptor::GetSha256Hash(info.storeKey);
    // Removing the entry first means that HasKey can only succeed if this Set wrote it, under the
    // name made from this field's store key.
    store().DeleteKey(entry);
    // 1 stays for the types not named below. Numbers use 42, which differs from the new player's
    // defaults, so a default cannot pass for a stored value.
    PlayerValue value = int64_t{1};
    if (info.type == FieldType::Text) value = std::string("Wolf");
    if (info.type == FieldType::Int || info.type == FieldType::Long) value = int64_t{42};
    if (info.field == PlayerField::Level) value = int64_t{3};
    stats().Set(info.field, value);
    EXPECT_TRUE(store().HasKey(entry)) << info.consoleName;
    // Attack is stored as 42 but read with the level's share: 42 + 5 × 3 = 57.
    const PlayerValue expected = info.field == PlayerField::Attack ? PlayerValue{int64_t{42 + 5 * 3}} : value;
    EXPECT_EQ(stats().Get(info.field), expected) << info.consoleName;
  }
  // The named getters must see what the table wrote, which ties the two ways of access to the same
  // entries.
  EXPECT_EQ(stats().GetCurrentTaskItem(), "Wolf");
  EXPECT_EQ(stats().GetCurrentTaskMonstersCount(), 42);
  EXPECT_TRUE(stats().GetHealType());
  EXPECT_EQ(stats().Get(PlayerField::MaxHealth), PlayerValue{StatsController::MaxHpForLevel(3)});
}

}  // namespace
}  // namespace vornak
