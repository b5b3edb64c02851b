/*
 * Works out a whole battle at once and then applies its result to the player. StartBattle checks
 * energy and health, EnterBattle opens the page and takes the cost, and Battle computes the damage
 * ranges, lets Strike play the blows, and writes the log, stats and summary. ComputeNumbers and
 * ComputeRewards work only from their arguments, so the formulas can be followed apart from the
 * player's state. Float results are rounded at each stage, so merging two multiplications can
 * change an outcome. UI elements are optional and are tested for null before use.
 */
#include "combat/FightController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Rounding.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/Label.h"
#include "game/NumberFormat.h"
#include "progression/ExperienceController.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

namespace {

// The level factor: 1 at equal levels, 1/max more or less per level of difference, 0.5 at least.
float LevelFactor(int32_t attackerLevel, int32_t victimLevel, int32_t maxLevelDifference) {
  // The limit is a divisor below, and std::clamp needs its lower bound not to exceed its upper
  // one.
  if (maxLevelDifference <= 0) throw std::invalid_argument("the level difference limit must be above 0");
  // The subtraction is widened to 64 bits so that extreme levels can't overflow. With a limit of
  // 10, level 5 against 8 gives -3 and a factor of 0.7; level 30 against 5 is held at 10 and gives
  // 2.
  const int64_t difference =
      std::clamp(int64_t{attackerLevel} - victimLevel, -int64_t{maxLevelDifference}, int64_t{maxLevelDifference});
  const float reciprocal = 1.0f / static_cast<float>(maxLevelDifference);
  const float step = static_cast<float>(difference) * reciprocal;
  const float factor = 1.0f + step;
  // Being far below the victim stops costing more at half damage: with a limit of 10, five levels
  // under and ten levels under both give 0.5.
  return factor < 0.5f ? 0.5f : factor;
}

// A share of one side's number in the other's, as the buffs line shows it.
int32_t Share(int32_t part, int32_t whole, int32_t limit) {
  // A zero whole only gets here with a negative part, which the limit turns into 0 anyway.
  const int64_t share = whole == 0 ? 0 : int64_t{part} * 100 / whole;
  // A part of 30 in a whole of 120 gives 25. Clamping comes before the narrowing because the
  // 64-bit share may not fit in 32 bits.
  return static_cast<int32_t>(std::clamp<int64_t>(share, 0, limit));
}

// The damage one side deals before the level factor: most of the gap between attack and defence
// plus a fixed part of the attack, or only that part when defence is too close to the attack.
int64_t BaseDamage(int32_t attack, int32_t defence, bool aboveDefence, float fixedPart) {
  const float attackF = static_cast<float>(attack);
  // With an attack of 100 and a fixed part of 0.25 this branch deals 25, however high the defence
  // is.
  if (!aboveDefence) return engine::RoundToLong(attackF * fixedPart);
  // Attack 100 against defence 60 gives a gap of 40 plus 25, so 65. The gap is taken in 64 bits
  // because a large negative defence could overflow a 32-bit difference.
  const float gap = static_cast<float>(int64_t{attack} - int64_t{defence});
  const float part = attackF * fixedPart;
  const float sum = gap + part;
  return engine::RoundToLong(sum);
}

}  // namespace

FightController::FightController(StatsController& statsController, ExperienceController& experienceController,
                                 Monsters& monsters, engine::Random& random, Analytics& analytics,
                                 Localisation& localisation, MenuController& menuController, Elements elements)
    : statsController_(statsController),
      experienceController_(experienceController),
      monsters_(monsters),
      random_(random),
      analytics_(analytics),
      localisation_(localisation),
      menuController_(menuController),
      elements_(elements) {}

// Gives the level factor as a whole percentage for display: a factor of 0.7 is shown as 70, and
// equal levels as 100.
int32_t FightController::GetBuffValue(int32_t attackerLevel, int32_t victimLevel, int32_t maxLevelDifference) {
  const float factor = LevelFactor(attackerLevel, victimLevel, maxLevelDifference);
  const float percentage = factor * 100.0f;
  return static_cast<int32_t>(engine::RoundHalfEven(static_cast<double>(percentage)));
}

// Scales damage by the same factor that GetBuffValue shows, so the percentage in the log matches
// what was applied. Damage of 60 at a factor of 0.7 becomes 42.
int64_t FightController::BalanceDamage(int64_t damage, int32_t attackerLevel, int32_t victimLevel,
                                       int32_t maxLevelDifference) {
  const float factor = LevelFactor(attackerLevel, victimLevel, maxLevelDifference);
  const float scaled = factor * static_cast<float>(damage);
  return engine::RoundToLong(scaled);
}

FightController::BattleNumbers FightController::ComputeNumbers(int32_t attack, int32_t defence, int32_t level,
                                                               const Monsters::Monster& monster) {
  BattleNumbers numbers;
  const float attackF = static_cast<float>(attack);
  const float monsterAttackF = static_cast<float>(monster.attack);
  // These two tests choose both the damage formula and the share shown in the log. The comparison
  // is strict, so damage drops sharply at the limit: a player's attack of 100 deals 51 against a
  // defence of 74, but 25 against 75.
  const bool playerAboveArmour = attackF * 0.75f > static_cast<float>(monster.deff);
  const bool monsterAboveArmour = monsterAttackF * 0.95f > static_cast<float>(defence);

  numbers.buffPercentage = GetBuffValue(level, monster.level, MaxLevelDifference);
  // Once defence reaches the limit, the share is pinned at 75 for the monster and 95 for the
  // player, which matches the 0.25 and 0.05 of the attack that still get through.
  numbers.monsterDefenceShare = playerAboveArmour ? Share(monster.deff, attack, 75) : 75;
  numbers.playerDefenceShare = monsterAboveArmour ? Share(defence, monster.attack, 95) : 95;
  numbers.playerBaseDamage = BaseDamage(attack, monster.deff, playerAboveArmour, 0.25f);
  numbers.monsterDamage = BaseDamage(monster.attack, defence, monsterAboveArmour, 0.05f);
  // Only the player's damage follows the level gap; the monster's numbers are its level already.
  numbers.playerDamage = BalanceDamage(numbers.playerBaseDamage, level, monster.level, MaxLevelDifference);

  const float playerDamageF = static_cast<float>(numbers.playerDamage);
  const float monsterDamageF = static_cast<float>(numbers.monsterDamage);
  // The ranges are built from the rounded damage, the player's after the level factor. Player
  // damage of 65 ranges from 52 to 81, and monster damage of 40 from 30 to 48.
  numbers.playerLow = engine::RoundToLong(playerDamageF * 0.8f);
  numbers.playerHigh = engine::RoundToLong(playerDamageF * 1.25f);
  numbers.monsterLow = engine::RoundToLong(monsterDamageF * 0.75f);
  numbers.monsterHigh = engine::RoundToLong(monsterDamageF * 1.2f);
  return numbers;
}

FightController::Rewards FightController::ComputeRewards(const Monsters::Monster& monster, int64_t gold,
                                                         int64_t nextLevelExperience) {
  Rewards rewards;
  // Monster experience of 40 becomes 60 and then 75, and monster gold of 20 becomes 30.
  const int64_t expStep = engine::RoundToLong(static_cast<float>(monster.exp) * 1.5f);
  rewards.winExp = engine::RoundToLong(static_cast<float>(expStep) * 1.25f);
  rewards.winGold = engine::RoundToLong(static_cast<float>(monster.gold) * 1.5f);
  // A defeat costs about 5 percent of the gold held and 15 percent of the next level's experience:
  // 1000 gold gives 100, then 50, and 1000 experience gives 300, then 150. Both losses are
  // returned as amounts to take away, and Battle negates them.
  const int64_t goldStep = engine::RoundToLong(static_cast<float>(gold) * 0.1f);
  rewards.loseGold = engine::RoundToLong(static_cast<float>(goldStep) * 0.5f);
  const int64_t lossStep = engine::RoundToLong(static_cast<float>(nextLevelExperience) * 0.3f);
  rewards.loseExp = engine::RoundToLong(static_cast<float>(lossStep) * 0.5f);
  return rewards;
}

// Returns whether a battle took place. Energy is checked before health, so a player short of both
// sees the energy message and stays on the current page.
bool FightController::StartBattle(int32_t id) {
  if (statsController_.GetEnergy() < FightEnergyCost) {
    menuController_.ShowInfoPopup(NotEnoughEnergyText);
    return false;
  }
  // Without health there is nothing to fight with, so the player is taken to the shaman, and no
  // energy is spent.
  if (statsController_.GetHp() <= 0) {
    menuController_.GoToMenu(PageId::Shaman);
    return false;
  }
  EnterBattle(id, false);
  return true;
}

// Checks neither energy nor health: the caller must have done so, as StartBattle and the
// auto-fight each do in their own way. The cost is taken and the fight counted before the outcome
// is known, so a defeat or a draw costs the same energy as a win.
void FightController::EnterBattle(int32_t id, bool quick) {
  // A bad id is a programming error; finding it before the energy goes keeps the save unharmed.
  monsters_.GetMonster(id);
  menuController_.GoToMenu(PageId::Fight, false, quick);
  statsController_.AddEnergy(-FightEnergyCost);
  statsController_.AddFight();
  Battle(id);
}

void FightController::SetOpponent(const std::string& opponent) {
  if (elements_.versusText) elements_.versusText->SetText(localisation_.Format("YOU_FIGHT", {opponent}));
}

void FightController::SetSummary(const std::string& text, int32_t type) {
  if (elements_.resultBackground) {
    // The type is 1 for a win, 0 for a draw and -1 for a defeat; another value would keep the
    // previous colour.
    if (type == 1) elements_.resultBackground->background = VictoryColour;
    if (type == 0) elements_.resultBackground->background = DrawColour;
    if (type == -1) elements_.resultBackground->background = DefeatColour;
  }
  if (elements_.summaryText) elements_.summaryText->SetText(text);
}

std::string FightController::LogText(const BattleReport& report) const {
  const BattleNumbers& n = report.numbers;
  std::string log = localisation_.Format(
      "BATTLE_BUFFS", {int64_t{n.monsterDefenceShare}, int64_t{n.playerDefenceShare}, int64_t{n.buffPercentage}});
  for (size_t i = 0; i < report.blows.size(); ++i) {
    // Breaks go only between blows, so the log has no trailing line. One between the buffs line
    // and the first blow has to come from the BATTLE_BUFFS text itself.
    if (i > 0) log += '\n';
    const Blow& blow = report.blows[i];
    log += localisation_.Format(blow.byPlayer ? "YOU_DEAL" : "MONSTER_DEAL", {ChangeNumber(blow.amount)});
  }
  return log;
}

FightController::BattleReport FightController::Battle(int32_t id) {
  monster_ = &monsters_.GetMonster(id);
  monsterId_ = id;
  const Monsters::Monster& opponent = *monster_;
  SetOpponent(opponent.name + " (" + std::to_string(opponent.level) + " lvl)");
  if (elements_.autoBtn) {
    // The old listener holds the previous opponent's id; if it stayed, one press would also start
    // an auto-fight against that monster.
    elements_.autoBtn->RemoveAllListeners();
    elements_.autoBtn->AddListener([this, id] {
      // The hook is read at the press, so it may be set after the battle that bound the button.
      if (hooks_.startAutoFight) hooks_.startAutoFight(id);
    });
  }

  const int32_t attack = statsController_.GetAttack();
  const int32_t defence = statsController_.GetDefence();
  const int32_t level = statsController_.GetLevel();
  BattleReport report;
  report.monsterId = id;
  report.monsterName = opponent.name;
  report.monsterLevel = opponent.level;
  report.playerLevel = level;
  report.numbers = ComputeNumbers(attack, defence, level, opponent);
  const BattleNumbers& numbers = report.numbers;

  // Health is read once and Strike plays the fight on that number. The player's stored health
  // changes only in the switch below, when the result is known.
  const int64_t health = statsController_.GetHp();
  report.outcome = Strike(numbers, health, opponent.hp, random_, [&](int32_t, bool byPlayer, int64_t amount) {
    report.blows.push_back({byPlayer, amount});
  });
  const StrikeOutcome& outcome = report.outcome;

  // Computed before the switch changes the player's gold and experience, so a loss is a share of
  // what was held during the fight. Both outcomes are worked out and the result picks one; a draw
  // takes neither.
  const Rewards rewards =
      ComputeRewards(opponent, statsController_.GetGold(), experienceController_.GetNextLevelExperience());
  if (outcome.result == Result::Victory) {
    report.exp = rewards.winExp;
    report.gold = rewards.winGold;
  } else if (outcome.result == Result::Defeat) {
    report.exp = rewards.loseExp;
    report.gold = rewards.loseGold;
  }
  if (elements_.battleLog) elements_.battleLog->SetText(LogText(report));

  // The level sent is the one read before the fight, so a level-up from this win is not in the
  // event. Experience and gold are sent as positive amounts for a defeat too, and only the result
  // tells a gain from a loss.
  auto logFight = [&](const char* result, int64_t exp, int64_t gold) {
    analytics_.LogEvent("fight", {{"monster", opponent.name},
                                  {"monster_lvl", int64_t{opponent.level}},
                                  {"player_lvl", int64_t{level}},
                                  {"result", std::string(result)},
                                  {"exp", exp},
                                  {"gold", gold},
                                  {"turns", int64_t{outcome.strikes}}});
  };
  auto setAutoInteractable = [this](bool interactable) {
    if (elements_.autoBtn) elements_.autoBtn->SetInteractable(interactable);
  };

  switch (outcome.result) {
    case Result::Victory: {
      logFight("win", report.exp, report.gold);
      setAutoInteractable(true);
      // Experience first: a level-up refills health, and this fight's wounds come off the refill.
      experienceController_.GiveExperiencePoints(report.exp);
      statsController_.AddGold(report.gold);
      statsController_.AddHp(-outcome.damageTaken);
      SetSummary(localisation_.Format("WIN_FIGHT", {ChangeNumber(report.exp), ChangeNumber(report.gold)}), 1);
      // The current task names its monster, so a kill counts by name and not by id, and only on a
      // win.
      if (opponent.name == statsController_.GetCurrentTaskMonster()) statsController_.AddCurrentTaskKill();
      break;
    }
    case Result::Defeat: {
      logFight("lose", report.exp, report.gold);
      setAutoInteractable(false);
      experienceController_.GiveExperiencePoints(-report.exp);
      statsController_.AddGold(-report.gold);
      // Health is set to exactly zero and not reduced by the damage taken. StartBattle then sends
      // the player to the shaman before another fight.
      statsController_.SetHp(0);
      SetSummary(localisation_.Format("LOSE_FIGHT", {ChangeNumber(report.exp), ChangeNumber(report.gold)}), -1);
      break;
    }
    case Result::Draw: {
      logFight("draw", 0, 0);
      setAutoInteractable(true);
      // A draw gives no reward and takes no gold or experience, but the wounds and the energy
      // spent remain.
      statsController_.AddHp(-outcome.damageTaken);
      SetSummary(localisation_.Format("DRAW_FIGHT", {int64_t{MaxTurns}}), 0);
      break;
    }
  }
  return report;
}

}  // namespace vornak
