#include <gtest/gtest.h>

#include <algorithm>

#include "combat/FightController.h"
#include "engine/Rounding.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

using Monster = Monsters::Monster;
using Result = FightController::Result;

TEST(FightFormulaTest, LevelFactorAsPercentageAndOnDamage) {
  struct Case {
    int32_t attacker, victim;
    int32_t buff;
    int64_t damage, balanced;
  };
  const Case cases[] = {
      {10, 10, 100, 12345, 12345},                           // equal levels change nothing
      {10, 12, 99, 60, 59},                                  // 1 - 2/150
      {1, 75, 51, 100, 51},                                  // 74 above: just over the floor
      {1, 76, 50, 100, 50},                                  // 75 above: the floor of one half
      {1, 1000, 50, 100, 50},      {151, 1, 200, 100, 200},  // 150 below: the limit
      {4000, 1, 200, 7, 14},                                 // the gap is limited before the factor is formed
      {12, 10, 101, 60, 61},       {10, 10, 100, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FightController::GetBuffValue(c.attacker, c.victim, 150), c.buff) << c.attacker << " vs " << c.victim;
    EXPECT_EQ(FightController::BalanceDamage(c.damage, c.attacker, c.victim, 150), c.balanced)
        << c.attacker << " vs " << c.victim;
  }
  // Every amount rounds halves to the even neighbour.
  EXPECT_EQ(engine::RoundToLong(2.5f), 2);
  EXPECT_EQ(engine::RoundToLong(3.5f), 4);
  EXPECT_EQ(engine::RoundToLong(-2.5f), -2);
}

TEST(FightFormulaTest, WorkedExampleNumbers) {
  const Monster monster{"Marsh Hag", 12, 300, 20, 15, 0, 0};
  const FightController::BattleNumbers n = FightController::ComputeNumbers(60, 10, 10, monster);
  EXPECT_EQ(n.buffPercentage, 99);
  EXPECT_EQ(n.monsterDefenceShare, 25);
  EXPECT_EQ(n.playerDefenceShare, 50);
  EXPECT_EQ(n.playerBaseDamage, 60);
  EXPECT_EQ(n.playerDamage, 59);
  EXPECT_EQ(n.playerLow, 47);
  EXPECT_EQ(n.playerHigh, 74);
  EXPECT_EQ(n.monsterDamage, 11);
  EXPECT_EQ(n.monsterLow, 8);
  EXPECT_EQ(n.monsterHigh, 13);
}

// Defence at exactly three quarters of the attack (or 95 % for the monster) takes the weak branch.
TEST(FightFormulaTest, ArmourBranchesAtTheirEdges) {
  struct Case {
    int32_t attack, monsterDeff, monsterAttack, defence;
    int32_t monsterShare, playerShare;
    int64_t playerBase, monsterBase;
  };
  const Case cases[] = {
      {100, 75, 100, 95, 75, 95, 25, 5},     // both exactly on the edge
      {100, 74, 100, 94, 74, 94, 51, 11},    // just inside: the gap plus the fixed part
      {0, 0, 0, 0, 75, 95, 0, 0},            // no attack at all
      {100, 500, 10, 1000, 75, 95, 25, 0},   // armour far above the attack; round(0.5) is 0
      {1000, 0, 1000, 0, 0, 0, 1250, 1050},  // no armour: the whole attack and the fixed part
  };
  for (const Case& c : cases) {
    const Monster monster{"M", 1, 10, c.monsterAttack, c.monsterDeff, 0, 0};
    const FightController::BattleNumbers n = FightController::ComputeNumbers(c.attack, c.defence, 1, monster);
    EXPECT_EQ(n.monsterDefenceShare, c.monsterShare) << c.attack << "/" << c.monsterDeff;
    EXPECT_EQ(n.playerDefenceShare, c.playerShare) << c.monsterAttack << "/" << c.defence;
    EXPECT_EQ(n.playerBaseDamage, c.playerBase) << c.attack << "/" << c.monsterDeff;
    EXPECT_EQ(n.monsterDamage, c.monsterBase) << c.monsterAttack << "/" << c.defence;
  }
  // The hit ranges around the no-armour damage: 1250 x 1.25 = 1562.5 and 1050 x 0.75 = 787.5 go
  // to the even neighbour.
  const FightController::BattleNumbers n =
      FightController::ComputeNumbers(1000, 0, 1, Monster{"M", 1, 10, 1000, 0, 0, 0});
  EXPECT_EQ(n.playerLow, 1000);
  EXPECT_EQ(n.playerHigh, 1562);
  EXPECT_EQ(n.monsterLow, 788);
  EXPECT_EQ(n.monsterHigh, 1260);
}

TEST(FightFormulaTest, RewardsAndLossesRoundEachStepToEven) {
  struct Case {
    int32_t exp, gold;
    int64_t playerGold, nextLevel;
    FightController::Rewards expected;
  };
  const Case cases[] = {
      // 7 x 1.5 = 10.5 -> 10, x 1.25 = 12.5 -> 12; 3 x 1.5 = 4.5 -> 4; 1000 -> 100 -> 50; 200 -> 60 -> 30.
      {7, 3, 1000, 200, {12, 4, 30, 50}},
      // 100 -> 150 -> 187.5 -> 188; 5 -> 7.5 -> 8; 50 -> 5 -> 2.5 -> 2; 650 -> 195 -> 97.5 -> 98.
      {100, 5, 50, 650, {188, 8, 98, 2}},
      // Nothing to lose: no gold and the top level's need of 0.
      {0, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Monster monster{"M", 1, 10, 1, 1, c.exp, c.gold};
    const FightController::Rewards r = FightController::ComputeRewards(monster, c.playerGold, c.nextLevel);
    EXPECT_EQ(r.winExp, c.expected.winExp) << c.exp;
    EXPECT_EQ(r.winGold, c.expected.winGold) << c.gold;
    EXPECT_EQ(r.loseExp, c.expected.loseExp) << c.nextLevel;
    EXPECT_EQ(r.loseGold, c.expected.loseGold) << c.playerGold;
  }
}

class FightControllerTest : public ::testing::Test {
 protected:
  enum Id : int32_t { kRat, kHag, kGolem, kKnight, kScarecrow, kWisp };

  FightControllerTest()
      : monsters(scene->random,
                 Monsters::MonstersList{
                     {"Rat", 1, 10, 1, 0, 7, 3},
                     {"Marsh Hag", 12, 300, 20, 15, 0, 0},              // the worked example
                     {"Stone Golem", 10, 1000000000000, 0, 0, 50, 50},  // never falls, never hurts
                     {"Dread Knight", 10, 1000000000000, 100000, 0, 50, 50},
                     {"Scarecrow", 10, 1000000000000, 3, 0, 50, 50},  // never falls, scratches
                     {"Wisp", 1, 1, 1000, 0, 100, 20},                // falls to any blow
                 }),
        fight(scene->statsController, scene->experienceController, monsters, scene->random, scene->analytics,
              scene->localisation, scene->menuController,
              FightController::Elements{&versus, &log, &summary, &result, &autoBtn}) {
    fight.SetHooks({.startAutoFight = [this](int32_t id) { autoStarts.push_back(id); }});
  }
  void SetUp() override {
    scene->Load();
    scene->recordedEvents.TakeEvents();
  }

  StatsController& stats() { return scene->statsController; }
  // The player's numbers as a battle reads them; attack is the whole attack, level part included.
  void SetPlayer(int32_t level, int32_t attack, int32_t defence, int64_t hp, int64_t gold = 1000, int64_t exp = 0) {
    stats().SetLevel(level);
    stats().SetAttack(attack - 5 * level);
    stats().SetDefence(defence);
    stats().SetHp(hp);
    stats().SetGold(gold);
    stats().SetExp(exp);
  }

  using Line = FightController::Blow;
  // The blows of a battle as its report tells them, after checking that the battle was fought
  // with these numbers and that the page's log tells the same report.
  std::vector<Line> Strikes(const FightController::BattleReport& report, const FightController::BattleNumbers& n) {
    EXPECT_EQ(report.numbers.buffPercentage, n.buffPercentage);
    EXPECT_EQ(report.numbers.monsterDefenceShare, n.monsterDefenceShare);
    EXPECT_EQ(report.numbers.playerDefenceShare, n.playerDefenceShare);
    EXPECT_EQ(report.numbers.playerLow, n.playerLow);
    EXPECT_EQ(report.numbers.monsterHigh, n.monsterHigh);
    EXPECT_EQ(log.Text(), fight.LogText(report));
    return report.blows;
  }

  // The one "fight" event the battle logged.
  AnalyticsEvent FightEvent() {
    std::vector<AnalyticsEvent> fights;
    for (AnalyticsEvent& event : scene->recordedEvents.TakeEvents()) {
      if (event.name == "fight") fights.push_back(std::move(event));
    }
    EXPECT_EQ(fights.size(), 1u);
    return fights.empty() ? AnalyticsEvent{} : fights.front();
  }
  static int64_t Number(const AnalyticsEvent& event, const std::string& name) {
    for (const auto& [key, value] : event.params) {
      if (key == name) return std::get<int64_t>(value);
    }
    ADD_FAILURE() << "no parameter " << name;
    return 0;
  }
  static std::string Text(const AnalyticsEvent& event, const std::string& name) {
    for (const auto& [key, value] : event.params) {
      if (key == name) return std::get<std::string>(value);
    }
    ADD_FAILURE() << "no parameter " << name;
    return "";
  }

  test::TestScene scene;
  engine::Label versus{"Versus"};
  engine::Label log{"Log"};
  engine::Label summary{"Summary"};
  engine::Element result{"Result"};
  engine::Button autoBtn{"Auto"};
  Monsters monsters;
  FightController fight;
  std::vector<int32_t> autoStarts;
};

// Many seeded battles of the worked example: every strike stays in its range, both ends of each
// range come up, the player strikes first and the two sides alternate.
TEST_F(FightControllerTest, WorkedExampleStrikesStayInTheirRanges) {
  const FightController::BattleNumbers numbers = FightController::ComputeNumbers(60, 10, 10, monsters.GetMonster(kHag));
  int64_t playerMin = INT64_MAX, playerMax = 0, monsterMin = INT64_MAX, monsterMax = 0;
  for (int battle = 0; battle < 300; ++battle) {
    SetPlayer(10, 60, 10, 2025);
    const FightController::BattleReport report = fight.Battle(kHag);
    const std::vector<Line> lines = Strikes(report, numbers);
    ASSERT_FALSE(lines.empty());
    int64_t dealt = 0, taken = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].byPlayer, i % 2 == 0) << "strike " << i;
      if (lines[i].byPlayer) {
        dealt += lines[i].amount;
        playerMin = std::min(playerMin, lines[i].amount);
        playerMax = std::max(playerMax, lines[i].amount);
      } else {
        taken += lines[i].amount;
        monsterMin = std::min(monsterMin, lines[i].amount);
        monsterMax = std::max(monsterMax, lines[i].amount);
      }
    }
    // The Hag falls to the last strike, the player's, and not before it.
    EXPECT_TRUE(lines.back().byPlayer);
    EXPECT_GE(dealt, 300);
    EXPECT_LT(dealt - lines.back().amount, 300);
    EXPECT_EQ(stats().GetHp(), 2025 - taken);
    const AnalyticsEvent event = FightEvent();
    EXPECT_EQ(Text(event, "result"), "win");
    EXPECT_EQ(Number(event, "turns"), static_cast<int64_t>(lines.size()));
  }
  EXPECT_EQ(playerMin, 47);
  EXPECT_EQ(playerMax, 74);
  EXPECT_EQ(monsterMin, 8);
  EXPECT_EQ(monsterMax, 13);
}

// The log is the report told in the current language: the buffs line (which ends its own line),
// then one line per blow in order, amounts in the short number form; the report carries what the
// battle paid.
TEST_F(FightControllerTest, TheLogAndThePageTellTheReport) {
  SetPlayer(1, 5, 0, 20, 1000, 0);
  const FightController::BattleReport report = fight.Battle(kWisp);
  EXPECT_EQ(report.monsterId, kWisp);
  EXPECT_EQ(report.monsterName, "Wisp");
  EXPECT_EQ(report.outcome.result, Result::Victory);
  ASSERT_EQ(report.blows.size(), 1u);
  EXPECT_TRUE(report.blows[0].byPlayer);
  EXPECT_EQ(report.exp, 188);
  EXPECT_EQ(report.gold, 30);
  const FightController::BattleNumbers& n = report.numbers;
  EXPECT_EQ(log.Text(),
            scene->localisation.Format("BATTLE_BUFFS", {int64_t{n.monsterDefenceShare}, int64_t{n.playerDefenceShare},
                                                        int64_t{n.buffPercentage}}) +
                scene->localisation.Format("YOU_DEAL", {std::to_string(report.blows[0].amount)}));

  FightController::BattleReport told = report;
  told.blows = {{true, 1500}, {false, 7}};
  EXPECT_EQ(fight.LogText(told),
            scene->localisation.Format("BATTLE_BUFFS", {int64_t{n.monsterDefenceShare}, int64_t{n.playerDefenceShare},
                                                        int64_t{n.buffPercentage}}) +
                scene->localisation.Format("YOU_DEAL", {std::string("1.5K")}) + "\n" +
                scene->localisation.Format("MONSTER_DEAL", {std::string("7")}));
}

TEST_F(FightControllerTest, HeadingAndAutoButtonFollowTheLastMonster) {
  SetPlayer(10, 60, 10, 2025);
  fight.Battle(kHag);
  EXPECT_EQ(versus.Text(), scene->localisation.Format("YOU_FIGHT", {std::string("Marsh Hag (12 lvl)")}));
  EXPECT_EQ(fight.CurrentMonster(), &monsters.GetMonster(kHag));
  EXPECT_EQ(fight.CurrentMonsterId(), kHag);
  fight.Battle(kRat);
  EXPECT_EQ(versus.Text(), scene->localisation.Format("YOU_FIGHT", {std::string("Rat (1 lvl)")}));
  // Each battle replaces the auto button's action: one tap starts auto-fight on the last monster.
  EXPECT_EQ(autoBtn.ListenerCount(), 1u);
  autoBtn.Click();
  EXPECT_EQ(autoStarts, std::vector<int32_t>{kRat});
  EXPECT_THROW(fight.Battle(6), std::out_of_range);
  EXPECT_THROW(fight.Battle(-1), std::out_of_range);
}

TEST_F(FightControllerTest, VictoryGrantsRewardsAndTakesTheWounds) {
  SetPlayer(10, 60, 10, 1500, 1000, 0);
  fight.Battle(kHag);  // exp and gold 0: nothing but the wounds
  const int64_t hpAfterHag = stats().GetHp();
  EXPECT_LT(hpAfterHag, 1500);
  EXPECT_EQ(stats().GetGold(), 1000);
  EXPECT_EQ(stats().GetExp(), 0);
  scene->recordedEvents.TakeEvents();

  // The Wisp falls to the first blow: one strike, no wounds.
  SetPlayer(1, 5, 0, 20, 1000, 0);
  fight.Battle(kWisp);
  // 100 exp -> 188; 20 gold -> 30.
  EXPECT_EQ(stats().GetExp(), 188);
  EXPECT_EQ(stats().GetGold(), 1030);
  EXPECT_EQ(stats().GetHp(), 20);
  EXPECT_EQ(summary.Text(), scene->localisation.Format("WIN_FIGHT", {std::string("188"), std::string("30")}));
  EXPECT_EQ(result.background, FightController::VictoryColour);
  EXPECT_TRUE(autoBtn.Interactable());
  const AnalyticsEvent event = FightEvent();
  EXPECT_EQ(Number(event, "turns"), 1);
  EXPECT_EQ(Number(event, "exp"), 188);
  EXPECT_EQ(Number(event, "gold"), 30);
}

TEST_F(FightControllerTest, LevelUpRefillIsReducedByThisFightsWounds) {
  // The Marsh Hag gives nothing, so use a copy that pays a level's worth of experience.
  Monsters rich(scene->random, {{"Rat", 1, 300, 20, 15, 2000, 0}});
  FightController richFight(scene->statsController, scene->experienceController, rich, scene->random, scene->analytics,
                            scene->localisation, scene->menuController,
                            FightController::Elements{&versus, &log, &summary, &result, &autoBtn});
  SetPlayer(1, 60, 10, 20000, 1000, 0);
  const FightController::BattleReport report = richFight.Battle(0);
  const FightController::BattleNumbers numbers = FightController::ComputeNumbers(60, 10, 1, rich.GetMonster(0));
  int64_t taken = 0;
  for (const Line& line : report.blows) taken += line.byPlayer ? 0 : line.amount;
  EXPECT_EQ(report.numbers.playerLow, numbers.playerLow);
  EXPECT_EQ(log.Text(), richFight.LogText(report));
  ASSERT_GT(taken, 0);
  // 2000 exp -> 3750: from level 1 that is levels 2, 3 and 4 (200 + 650 + 1295 = 2145), 1605 over.
  EXPECT_EQ(stats().GetLevel(), 4);
  EXPECT_EQ(stats().GetExp(), 3750 - 2145);
  EXPECT_EQ(stats().GetHp(), StatsController::MaxHpForLevel(4) - taken);
  // The event tells the level the fight was fought at.
  EXPECT_EQ(Number(FightEvent(), "player_lvl"), 1);
}

TEST_F(FightControllerTest, DefeatTakesGoldExperienceAndAllHealth) {
  struct Case {
    int64_t gold, exp;
    int64_t goldAfter, expAfter, expLoss, goldLoss;
  };
  // Level 1 needs 200: the loss is round(round(60) x 0.5) = 30, never below 0 experience.
  const Case cases[] = {{1000, 100, 950, 70, 30, 50}, {50, 10, 48, 0, 30, 2}, {0, 0, 0, 0, 30, 0}};
  for (const Case& c : cases) {
    SetPlayer(1, 5, 0, 20, c.gold, c.exp);
    fight.Battle(kKnight);
    EXPECT_EQ(stats().GetHp(), 0);
    EXPECT_EQ(stats().GetGold(), c.goldAfter) << c.gold;
    EXPECT_EQ(stats().GetExp(), c.expAfter) << c.exp;
    EXPECT_EQ(stats().GetLevel(), 1);
    EXPECT_FALSE(autoBtn.Interactable());
    EXPECT_EQ(result.background, FightController::DefeatColour);
    EXPECT_EQ(summary.Text(),
              scene->localisation.Format("LOSE_FIGHT", {std::to_string(c.expLoss), std::to_string(c.goldLoss)}));
    const AnalyticsEvent event = FightEvent();
    EXPECT_EQ(Text(event, "result"), "lose");
    EXPECT_EQ(Number(event, "exp"), c.expLoss);
    EXPECT_EQ(Number(event, "gold"), c.goldLoss);
    EXPECT_EQ(Number(event, "turns"), 2);  // one blow each, the knight's kills
  }
}

TEST_F(FightControllerTest, NoHealthMeansNoStrikeAndADefeat) {
  SetPlayer(10, 60, 10, 0);
  const FightController::BattleReport report = fight.Battle(kHag);
  EXPECT_TRUE(Strikes(report, FightController::ComputeNumbers(60, 10, 10, monsters.GetMonster(kHag))).empty());
  const AnalyticsEvent event = FightEvent();
  EXPECT_EQ(Text(event, "result"), "lose");
  EXPECT_EQ(Number(event, "turns"), 0);
  EXPECT_EQ(stats().GetHp(), 0);
}

// A hundred strikes with both standing: fifty each, a draw that costs only the wounds.
TEST_F(FightControllerTest, HundredStrikesIsADraw) {
  SetPlayer(10, 60, 0, 5000, 700, 40);
  const FightController::BattleReport report = fight.Battle(kScarecrow);
  const std::vector<Line> lines =
      Strikes(report, FightController::ComputeNumbers(60, 0, 10, monsters.GetMonster(kScarecrow)));
  ASSERT_EQ(lines.size(), 100u);
  int64_t taken = 0;
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Line& line) { return line.byPlayer; }), 50);
  for (const Line& line : lines) taken += line.byPlayer ? 0 : line.amount;
  EXPECT_GT(taken, 0);
  EXPECT_EQ(stats().GetHp(), 5000 - taken);
  EXPECT_EQ(stats().GetGold(), 700);
  EXPECT_EQ(stats().GetExp(), 40);
  EXPECT_TRUE(autoBtn.Interactable());
  EXPECT_EQ(result.background, FightController::DrawColour);
  EXPECT_EQ(summary.Text(), scene->localisation.Format("DRAW_FIGHT", {int64_t{100}}));
  const AnalyticsEvent event = FightEvent();
  EXPECT_EQ(Text(event, "result"), "draw");
  EXPECT_EQ(Number(event, "exp"), 0);
  EXPECT_EQ(Number(event, "gold"), 0);
  EXPECT_EQ(Number(event, "turns"), 100);
}

// Without attack the player can only hold out or fall, whatever the seed.
TEST_F(FightControllerTest, NoAttackOnlyDrawsOrLoses) {
  std::map<std::string, int> results;
  for (int battle = 0; battle < 40; ++battle) {
    for (int32_t id : {kRat, kGolem, kKnight, kScarecrow}) {
      SetPlayer(1, 0, 0, 20);
      const FightController::BattleReport report = fight.Battle(id);
      for (const Line& line : Strikes(report, FightController::ComputeNumbers(0, 0, 1, monsters.GetMonster(id)))) {
        if (line.byPlayer) ASSERT_EQ(line.amount, 0);
      }
      ++results[Text(FightEvent(), "result")];
    }
  }
  EXPECT_EQ(results.count("win"), 0u);
  EXPECT_GT(results["draw"], 0);
  EXPECT_GT(results["lose"], 0);
}

TEST_F(FightControllerTest, EventCarriesItsParametersInOrder) {
  SetPlayer(7, 500, 3, 2000);
  fight.Battle(kWisp);
  const AnalyticsEvent event = FightEvent();
  const AnalyticsParams expected = {{"monster", std::string("Wisp")},
                                    {"monster_lvl", int64_t{1}},
                                    {"player_lvl", int64_t{7}},
                                    {"result", std::string("win")},
                                    {"exp", int64_t{188}},
                                    {"gold", int64_t{30}},
                                    {"turns", int64_t{1}}};
  EXPECT_EQ(event.params, expected);
}

TEST_F(FightControllerTest, TaskKillOnlyForAVictoryOverTheTaskMonster) {
  struct Case {
    const char* taskMonster;
    int32_t id;
    int32_t killsAfter;
  };
  const Case cases[] = {
      {"Wisp", kWisp, 1},            // won over the task monster
      {"wisp", kWisp, 0},            // case matters
      {"Rat", kWisp, 0},             // another monster
      {"Dread Knight", kKnight, 0},  // lost to the task monster
      {"Stone Golem", kGolem, 0},    // a draw is no kill
  };
  for (const Case& c : cases) {
    SetPlayer(10, 60, 0, 2025);
    stats().SetCurrentTaskMonster(c.taskMonster);
    stats().SetCurrentTaskMonstersCount(5);
    stats().SetCurrentTaskKills(0);
    fight.Battle(c.id);
    EXPECT_EQ(stats().GetCurrentTaskKills(), c.killsAfter) << c.taskMonster;
  }
}

TEST_F(FightControllerTest, StartingAFightNeedsEnergyAndHealth) {
  MenuController& menu = scene->menuController;
  const std::string& popup = menu.GetPopups().InfoPopupText->Text();

  SetPlayer(1, 5, 0, 20);
  stats().SetEnergy(3);
  EXPECT_FALSE(fight.StartBattle(kWisp));
  EXPECT_TRUE(menu.GetPopups().InfoPopup->ActiveSelf());
  EXPECT_EQ(popup, "You don't have enough energy!");
  EXPECT_EQ(stats().GetEnergy(), 3);
  EXPECT_EQ(stats().GetFights(), 0);
  EXPECT_EQ(fight.CurrentMonster(), nullptr);

  stats().SetEnergy(10);
  stats().SetHp(0);
  EXPECT_FALSE(fight.StartBattle(kWisp));
  EXPECT_EQ(menu.CurrentPageName(), "shaman");
  EXPECT_EQ(stats().GetEnergy(), 10);
  EXPECT_EQ(stats().GetFights(), 0);

  scene->Run(1.0);  // let the page slide end
  stats().SetHp(20);
  stats().SetEnergy(4);
  EXPECT_TRUE(fight.StartBattle(kWisp));
  EXPECT_EQ(menu.CurrentPageName(), "fight");
  EXPECT_EQ(stats().GetEnergy(), 0);
  EXPECT_EQ(stats().GetFights(), 1);
  EXPECT_EQ(fight.CurrentMonster(), &monsters.GetMonster(kWisp));

  // A wrong id is caught before anything is spent.
  stats().SetEnergy(10);
  EXPECT_THROW(fight.StartBattle(42), std::out_of_range);
  EXPECT_EQ(stats().GetEnergy(), 10);
  EXPECT_EQ(stats().GetFights(), 1);
}

// A brand-new player (level 1, attack 5, no armour, 20 health) beats the first monster of the
// shipped catalogue nearly every time.
TEST(ShippedCatalogueBattleTest, NewPlayerBeatsTheRat) {
  test::TestScene scene;
  Monsters monsters(scene->random, std::filesystem::path(VORNAK_SOURCE_DATA_DIR) / "monsters.json");
  const Monster& rat = monsters.GetMonster(monsters.GetMonsterIdByName("Rat"));
  const FightController::BattleNumbers numbers = FightController::ComputeNumbers(5, 0, 1, rat);
  int wins = 0;
  for (int battle = 0; battle < 1000; ++battle) {
    wins += FightController::Strike(numbers, 20, rat.hp, scene->random).result == Result::Victory;
  }
  EXPECT_GE(wins, 990);
}

}  // namespace
}  // namespace vornak
