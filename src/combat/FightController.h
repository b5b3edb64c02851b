// The fight page's battle (damage from attack, defence and the level gap, up to 100 strikes, the log,
// what a win, loss or draw does to the player) and the one rule every caller starts a fight by.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "combat/Monsters.h"
#include "engine/Random.h"
#include "engine/Rounding.h"
#include "engine/widgets/Geometry.h"

namespace vornak {

namespace engine {
class Button;
class Element;
class Label;
}  // namespace engine
class Analytics;
class ExperienceController;
class Localisation;
class MenuController;
class StatsController;

class FightController {
 public:
  // The fight page's elements. The auto button may be absent (then nothing is bound to it).
  struct Elements {
    engine::Label* versusText = nullptr;          // the heading naming the opponent
    engine::Label* battleLog = nullptr;           // the strike-by-strike log
    engine::Label* summaryText = nullptr;         // the outcome line
    engine::Element* resultBackground = nullptr;  // the panel behind it, coloured by the outcome
    engine::Button* autoBtn = nullptr;
  };

  // Auto-fight is built after the battle it repeats, so it is reached through the scene.
  struct Hooks {
    std::function<void(int32_t id)> startAutoFight;
  };

  static constexpr int32_t MaxTurns = 100;
  static constexpr int32_t MaxLevelDifference = 150;
  static constexpr int32_t FightEnergyCost = 4;
  static constexpr const char* NotEnoughEnergyText = "You don't have enough energy!";
  static constexpr engine::Color VictoryColour{71, 203, 80, 155};
  static constexpr engine::Color DefeatColour{255, 96, 96, 155};
  static constexpr engine::Color DrawColour{64, 36, 26, 155};

  enum class Result { Defeat = -1, Draw = 0, Victory = 1 };

  // What one battle's strikes are drawn from.
  struct BattleNumbers {
    int32_t buffPercentage = 0;
    int32_t monsterDefenceShare = 0;  // shown only
    int32_t playerDefenceShare = 0;   // shown only
    int64_t playerBaseDamage = 0;
    int64_t playerDamage = 0;  // after the level factor
    int64_t monsterDamage = 0;
    int64_t playerLow = 0, playerHigh = 0;
    int64_t monsterLow = 0, monsterHigh = 0;
  };

  struct StrikeOutcome {
    int64_t playerHp = 0;
    int64_t monsterHp = 0;
    int64_t damageTaken = 0;
    int32_t strikes = 0;
    Result result = Result::Draw;
  };

  struct Rewards {
    int64_t winExp = 0;
    int64_t winGold = 0;
    int64_t loseExp = 0;
    int64_t loseGold = 0;
  };

  // One blow of a battle, in order: the player strikes first and the two sides alternate.
  struct Blow {
    bool byPlayer = true;
    int64_t amount = 0;
    friend bool operator==(const Blow&, const Blow&) = default;
  };

  // What one battle was and did: the page and its log are drawn from it.
  struct BattleReport {
    int32_t monsterId = -1;
    std::string monsterName;
    int32_t monsterLevel = 0;
    int32_t playerLevel = 0;  // before the battle
    BattleNumbers numbers;
    std::vector<Blow> blows;
    StrikeOutcome outcome;
    // Won on a victory, lost on a defeat, 0 on a draw; as amounts, never negative.
    int64_t exp = 0;
    int64_t gold = 0;
  };

  FightController(StatsController& statsController, ExperienceController& experienceController, Monsters& monsters,
                  engine::Random& random, Analytics& analytics, Localisation& localisation,
                  MenuController& menuController, Elements elements);
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // The monster list's and the task page's tap: refuses without energy, sends a player without
  // health to the shaman, and otherwise fights. True when a battle was fought.
  bool StartBattle(int32_t id);
  // The part every start shares, once the caller's checks have passed: to the fight page, pay the
  // energy, count the fight, battle. Auto-fight calls it directly, with quick page changes.
  void EnterBattle(int32_t id, bool quick = false);
  // Resolves one battle against catalogue entry id and shows it; energy is the caller's business.
  BattleReport Battle(int32_t id);
  // The strike-by-strike log of a battle: the buffs line, then one line per blow.
  std::string LogText(const BattleReport& report) const;

  void SetOpponent(const std::string& opponent);
  void SetSummary(const std::string& text, int32_t type);
  // The monster of the last battle and its id (for a "fight again" button); nullptr and -1
  // before the first.
  const Monsters::Monster* CurrentMonster() const { return monster_; }
  int32_t CurrentMonsterId() const { return monsterId_; }

  static int32_t GetBuffValue(int32_t attackerLevel, int32_t victimLevel, int32_t maxLevelDifference);
  static int64_t BalanceDamage(int64_t damage, int32_t attackerLevel, int32_t victimLevel, int32_t maxLevelDifference);

  // The battle's arithmetic on its own, so that the balance simulation plays the very same fight.
  static BattleNumbers ComputeNumbers(int32_t attack, int32_t defence, int32_t level, const Monsters::Monster& monster);
  static Rewards ComputeRewards(const Monsters::Monster& monster, int64_t gold, int64_t nextLevelExperience);
  // Alternating strikes, the player first, until one side falls or MaxTurns strikes are made.
  // onStrike(index, byPlayer, amount) is called after each strike, in order.
  template <typename OnStrike>
  static StrikeOutcome Strike(const BattleNumbers& numbers, int64_t playerHp, int64_t monsterHp, engine::Random& random,
                              OnStrike&& onStrike);
  static StrikeOutcome Strike(const BattleNumbers& numbers, int64_t playerHp, int64_t monsterHp,
                              engine::Random& random) {
    return Strike(numbers, playerHp, monsterHp, random, [](int32_t, bool, int64_t) {});
  }

 private:
  StatsController& statsController_;
  ExperienceController& experienceController_;
  Monsters& monsters_;
  engine::Random& random_;
  Analytics& analytics_;
  Localisation& localisation_;
  MenuController& menuController_;
  Elements elements_;
  Hooks hooks_;
  const Monsters::Monster* monster_ = nullptr;
  int32_t monsterId_ = -1;
};

template <typename OnStrike>
FightController::StrikeOutcome FightController::Strike(const BattleNumbers& numbers, int64_t playerHp,
                                                       int64_t monsterHp, engine::Random& random, OnStrike&& onStrike) {
  StrikeOutcome outcome;
  outcome.playerHp = playerHp;
  outcome.monsterHp = monsterHp;
  auto bound = [](int64_t value) { return static_cast<float>(value < 0 ? 0 : value); };
  const float playerLow = bound(numbers.playerLow), playerHigh = bound(numbers.playerHigh);
  const float monsterLow = bound(numbers.monsterLow), monsterHigh = bound(numbers.monsterHigh);
  bool byPlayer = true;
  while (outcome.playerHp > 0 && outcome.monsterHp > 0 && outcome.strikes < MaxTurns) {
    if (byPlayer) {
      const int64_t amount = engine::RoundToLong(random.Range(playerLow, playerHigh));
      outcome.monsterHp -= amount;
      onStrike(outcome.strikes, true, amount);
    } else {
      const int64_t amount = engine::RoundToLong(random.Range(monsterLow, monsterHigh));
      outcome.playerHp -= amount;
      outcome.damageTaken += amount;
      onStrike(outcome.strikes, false, amount);
    }
    ++outcome.strikes;
    byPlayer = !byPlayer;
  }
  if (outcome.monsterHp <= 0) {
    outcome.result = Result::Victory;
  } else if (outcome.playerHp <= 0) {
    outcome.result = Result::Defeat;
  } else {
    outcome.result = Result::Draw;
  }
  return outcome;
}

}  // namespace vornak
