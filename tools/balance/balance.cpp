// Plays one player forward through auto-fights, headless, with the game's own battle arithmetic and
// experience table, and prints the levels reached hour by hour: the check that the monster
// catalogue keeps progression steady, slowing and never stuck.
//
//   balance [--catalogue FILE] [--items FILE] [--hours N] [--seed N] [--heal PERCENT] [--gear-share X]
//           [--upgrade] [--minigame SHARE]
//
// The player behaves as auto-fight does: one step every half second (fight page -> monster list ->
// fight ...), 4 energy a fight with 4 energy a second coming back, a detour to the shaman whenever
// health is below the auto-heal threshold (paying gold while there is enough, energy otherwise).
// On each level or piece of gear it picks, within the task window of its level, the monster that
// pays the most experience per second among those it beats reliably from the threshold health.
// Equipment is the shop's (data/items.json): after every fight the player buys, slot by slot, the
// best item his level may wear and his gold covers, selling the old one for a quarter of its price.
// Without --upgrade he never visits the blacksmith, so the gold left over is what upgrades would be
// paid with. With it, the gold left after buying (less one full heal at the shaman) goes to the
// blacksmith, one step at a time, always the worn item whose next step costs least per point of
// attack and defence gained, with the blacksmith's own numbers and odds: from level 10 a step
// fails 3 times in 100, and the item then comes back only when the mini-game is won (--minigame,
// the share of mini-games won, 0.5 unless given).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "activities/ShamanController.h"
#include "combat/AutoFightController.h"
#include "combat/FightController.h"
#include "combat/Monsters.h"
#include "engine/DebugLog.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Random.h"
#include "engine/Rounding.h"
#include "items/BlacksmithController.h"
#include "items/ItemCatalogue.h"
#include "items/Items.h"
#include "progression/ExperienceController.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"

namespace vornak::balance {

namespace {

using Monster = Monsters::Monster;

// The ramp of gen_monsters.py, for the banner only.
constexpr int32_t kRampStart = 260;
constexpr int32_t kRampEnd = 380;

struct Options {
  std::string catalogue = std::string(VORNAK_SOURCE_DATA_DIR) + "/monsters.json";
  double hours = 3000;
  uint64_t seed = 1;
  int32_t healPercent = 70;
  std::string items = std::string(VORNAK_SOURCE_DATA_DIR) + "/items.json";
  double gearShare = 1.0;  // items weaker (or, as if upgraded, stronger) than the shop's
  bool upgrade = false;
  double miniGameShare = 0.5;
};

struct Player {
  double gearShare = 1.0;
  int32_t level = 1;
  int64_t exp = 0;
  int64_t hp = 20;
  int64_t gold = 1000;
  int32_t energy = 500;
  // Copies of the shop's items, so that the blacksmith can change them.
  std::array<std::optional<Items::Item>, Items::TypesCount> worn{};
  int32_t Attack() const { return 5 * level + Scaled(&Items::Item::attack); }
  int32_t Defence() const { return Scaled(&Items::Item::deff); }
  int32_t Scaled(int32_t Items::Item::*stat) const {
    int64_t sum = 0;
    for (const auto& item : worn) sum += item ? (*item).*stat : 0;
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(sum) * gearShare));
  }
  int64_t MaxHp() const { return StatsController::MaxHpForLevel(level); }
};

struct Totals {
  int64_t fights = 0, wins = 0, losses = 0, draws = 0, goldHeals = 0, energyHeals = 0, unreliable = 0;
  int64_t upgrades = 0, failures = 0, itemsLost = 0;
  double levelGap = 0;    // sum of (monster level - player level) over fights
  double woundShare = 0;  // sum of damage taken / maximum health over fights
  double strikes = 0;
  double goldIn = 0, healGold = 0, gearGold = 0, smithGold = 0;
  void Add(const Totals& other, int sign) {
    fights += sign * other.fights;
    wins += sign * other.wins;
    losses += sign * other.losses;
    draws += sign * other.draws;
    goldHeals += sign * other.goldHeals;
    energyHeals += sign * other.energyHeals;
    unreliable += sign * other.unreliable;
    levelGap += sign * other.levelGap;
    woundShare += sign * other.woundShare;
    strikes += sign * other.strikes;
    goldIn += sign * other.goldIn;
    healGold += sign * other.healGold;
    gearGold += sign * other.gearGold;
    upgrades += sign * other.upgrades;
    failures += sign * other.failures;
    itemsLost += sign * other.itemsLost;
    smithGold += sign * other.smithGold;
  }
};

class Simulation {
 public:
  Simulation(const Options& options, const Monsters& monsters, const Items::ItemList& items,
             const ExperienceController& table)
      : options_(options),
        monsters_(monsters),
        items_(items),
        table_(table),
        random_(options.seed),
        trial_(options.seed + 7) {
    player_.gearShare = options.gearShare;
  }

  void Run() {
    std::printf(
        "Hours  Level  Fights/h  Won%%   Lost  Draws  Gap   Wound%%  Strikes  Heals(g/e)  Shop   Gold  In/fight  Heal  "
        "Shop   Smith  Upgrades  Failed  Lost\n");
    const int64_t totalSteps = static_cast<int64_t>(options_.hours * 3600.0 * 2.0);
    const double reportHours[] = {0.25, 0.5, 1,   2,   3,    4,    5,    6,    7,    8,    9,   10,
                                  12,   14,  16,  18,  20,   25,   30,   40,   50,   75,   100, 150,
                                  200,  300, 500, 750, 1000, 1500, 2000, 2500, 3000, 4000, 5000};
    size_t nextReport = 0;
    Totals lastReport;
    double lastHours = 0;
    for (step_ = 1; step_ <= totalSteps; ++step_) {
      Step();
      const double hours = static_cast<double>(step_) / 7200.0;
      while (nextReport < std::size(reportHours) && hours >= reportHours[nextReport]) {
        Report(reportHours[nextReport], hours - lastHours, lastReport);
        lastReport = totals_;
        lastHours = hours;
        ++nextReport;
      }
      if (player_.level >= ExperienceController::MaximumLevel) {
        Report(hours, hours - lastHours, lastReport);
        break;
      }
    }
    std::printf("\nHours to reach a level:");
    for (int32_t level : {10, 25, 50, 100, 150, 200, 250, 300, 500, 750, 1000, 1500, 2000, 2500, 3000, 3500, 4000}) {
      if (reachedAt_.size() > static_cast<size_t>(level) && reachedAt_[static_cast<size_t>(level)] > 0) {
        std::printf(" %d: %.1f", level, static_cast<double>(reachedAt_[static_cast<size_t>(level)]) / 7200.0);
      }
    }
    std::printf("\nAll fights: %lld, won %.2f%%, lost %lld, draws %lld, choices below the window %lld\n",
                static_cast<long long>(totals_.fights),
                100.0 * static_cast<double>(totals_.wins) / double(totals_.fights),
                static_cast<long long>(totals_.losses), static_cast<long long>(totals_.draws),
                static_cast<long long>(totals_.unreliable));
    if (options_.upgrade) {
      int32_t highest = 0;
      for (const auto& item : player_.worn) highest = std::max(highest, item ? item->level : 0);
      std::printf("Upgrades: %lld, failed %lld, items lost to the mini-game %lld; highest worn upgrade level %d\n",
                  static_cast<long long>(totals_.upgrades), static_cast<long long>(totals_.failures),
                  static_cast<long long>(totals_.itemsLost), highest);
    }
    PrintMatrix();
  }

 private:
  enum class Page { Fight, Monsters, Shaman };

  void Step() {
    player_.energy = std::min(player_.energy + 2, StatsController::MaxEnergy);  // 4 a second
    switch (page_) {
      case Page::Fight:
        page_ = Page::Monsters;
        break;
      case Page::Monsters: {
        if (player_.energy < FightController::FightEnergyCost) break;
        if (player_.hp >= Threshold()) {
          player_.energy -= FightController::FightEnergyCost;
          Fight();
          page_ = Page::Fight;
        } else {
          page_ = Page::Shaman;
        }
        break;
      }
      case Page::Shaman:
        if (Heal()) page_ = Page::Monsters;
        break;
    }
  }

  int64_t Threshold() const { return AutoFightController::HealThreshold(player_.MaxHp(), options_.healPercent); }

  bool Heal() {
    const int64_t max = player_.MaxHp();
    const auto [goldCost, energyCost] = ShamanController::CostsFor(player_.hp, max);
    if (player_.gold >= goldCost) {
      player_.gold -= goldCost;
      totals_.healGold += static_cast<double>(goldCost);
      ++totals_.goldHeals;
    } else if (player_.energy >= energyCost) {
      player_.energy -= energyCost;
      ++totals_.energyHeals;
    } else {
      return false;
    }
    player_.hp = max;
    return true;
  }

  void Fight() {
    if (choiceLevel_ != player_.level || choiceGear_ != gearRevision_) Choose();
    const Monster& monster = monsters_.GetMonster(choice_);
    const int64_t maxHp = player_.MaxHp();
    const FightController::BattleNumbers numbers =
        FightController::ComputeNumbers(player_.Attack(), player_.Defence(), player_.level, monster);
    const FightController::StrikeOutcome outcome = FightController::Strike(numbers, player_.hp, monster.hp, random_);
    const FightController::Rewards rewards = FightController::ComputeRewards(monster, player_.gold, NextLevel());
    ++totals_.fights;
    totals_.levelGap += monster.level - player_.level;
    totals_.woundShare += static_cast<double>(std::min(outcome.damageTaken, player_.hp)) / static_cast<double>(maxHp);
    totals_.strikes += outcome.strikes;
    switch (outcome.result) {
      case FightController::Result::Victory:
        ++totals_.wins;
        GiveExperience(rewards.winExp);
        player_.gold = std::max<int64_t>(player_.gold + rewards.winGold, 0);
        totals_.goldIn += static_cast<double>(rewards.winGold);
        player_.hp -= outcome.damageTaken;
        break;
      case FightController::Result::Defeat:
        ++totals_.losses;
        GiveExperience(-rewards.loseExp);
        player_.gold = std::max<int64_t>(player_.gold - rewards.loseGold, 0);
        player_.hp = 0;
        break;
      case FightController::Result::Draw:
        ++totals_.draws;
        player_.hp -= outcome.damageTaken;
        break;
    }
    BuyGear();
    if (options_.upgrade) Upgrade();
  }

  int64_t NextLevel() const {
    return player_.level >= ExperienceController::MaximumLevel ? 0 : table_.TableEntry(player_.level);
  }

  void GiveExperience(int64_t amount) {
    player_.exp = std::max<int64_t>(player_.exp + amount, 0);
    while (player_.level < ExperienceController::MaximumLevel && player_.exp >= table_.TableEntry(player_.level)) {
      player_.exp -= table_.TableEntry(player_.level);
      ++player_.level;
      player_.hp = player_.MaxHp();
      if (reachedAt_.size() <= static_cast<size_t>(player_.level)) reachedAt_.resize(player_.level + 1, 0);
      reachedAt_[static_cast<size_t>(player_.level)] = step_;
    }
  }

  // Equipment as soon as gold allows, cheapest improvement first: better gear is what keeps the
  // shaman's bills down (when gold runs short the player heals with energy instead).
  void BuyGear() {
    while (true) {
      const Items::Item* bestBuy = nullptr;
      for (const auto& entry : items_) {
        const Items::Item& item = *entry;
        const std::optional<Items::Item>& worn = player_.worn[static_cast<size_t>(item.type)];
        if (item.min_lvl > player_.level || item.price > player_.gold) continue;
        if (worn && item.attack + item.deff <= worn->attack + worn->deff) continue;
        if (!bestBuy || item.price < bestBuy->price) bestBuy = &item;
      }
      if (!bestBuy) return;
      // Of the improvements for that slot that gold covers, the strongest.
      for (const auto& entry : items_) {
        const Items::Item& item = *entry;
        if (item.type == bestBuy->type && item.min_lvl <= player_.level && item.price <= player_.gold &&
            item.attack + item.deff > bestBuy->attack + bestBuy->deff) {
          bestBuy = &item;
        }
      }
      std::optional<Items::Item>& slot = player_.worn[static_cast<size_t>(bestBuy->type)];
      player_.gold -= bestBuy->price;
      totals_.gearGold += static_cast<double>(bestBuy->price);
      if (slot) player_.gold += Items::SalePrice(*slot);
      slot = *bestBuy;
      ++gearRevision_;
    }
  }

  // The blacksmith, step by step while the gold lasts, keeping back one full heal.
  void Upgrade() {
    const int64_t reserve = ShamanController::CostsFor(0, player_.MaxHp()).gold;
    while (true) {
      std::optional<Items::Item>* cheapest = nullptr;
      std::optional<Items::Upgrade> cheapestStep;
      double cheapestRate = 0;
      for (auto& slot : player_.worn) {
        if (!slot) continue;
        const std::optional<Items::Upgrade> step = Items::NextUpgrade(*slot);
        if (!step) continue;
        const int64_t gain = int64_t{step->attack} - slot->attack + step->deff - slot->deff;
        if (gain <= 0 || step->cost > player_.gold - reserve) continue;
        const double rate = static_cast<double>(step->cost) / static_cast<double>(gain);
        if (!cheapest || rate < cheapestRate) {
          cheapest = &slot;
          cheapestStep = step;
          cheapestRate = rate;
        }
      }
      if (!cheapest) return;
      Items::Item& item = **cheapest;
      // Drawn before paying, as at the blacksmith's.
      const int32_t r = random_.Range(0, 1000);
      player_.gold -= cheapestStep->cost;
      totals_.smithGold += static_cast<double>(cheapestStep->cost);
      if (BlacksmithController::StepFails(r, item.level)) {
        ++totals_.failures;
        if (random_.Range(0.0f, 1.0f) >= static_cast<float>(options_.miniGameShare)) {
          ++totals_.itemsLost;
          cheapest->reset();
          ++gearRevision_;
        }
        continue;
      }
      ++totals_.upgrades;
      item.level = cheapestStep->level;
      item.attack = cheapestStep->attack;
      item.deff = cheapestStep->deff;
      item.price = cheapestStep->price;
      ++gearRevision_;
    }
  }

  int32_t ShopLevel() const {
    int32_t level = 0;
    for (const auto& item : player_.worn) level = std::max(level, item ? item->min_lvl : 0);
    return level;
  }

  // The best monster in the task window: most experience per second among those won at least
  // 98 times in 100 from the auto-heal threshold. When the window holds none, the player looks
  // further down the list, as one would on the monster page; each such choice is counted.
  void Choose() {
    choiceLevel_ = player_.level;
    choiceGear_ = gearRevision_;
    const Monsters::Window window = Monsters::RandomWindow(player_.level);
    Candidate best = Best(window.lowest, window.highest);
    if (best.id < 0) {
      ++totals_.unreliable;
      best = Best(1, window.lowest - 1);
    }
    choice_ = best.id >= 0 ? best.id : best.safest;
  }

  struct Candidate {
    int32_t id = -1;     // the best reliable monster, -1 when none
    int32_t safest = 0;  // the most often beaten one
  };

  Candidate Best(int32_t lowest, int32_t highest) {
    const Monsters::MonstersList& list = monsters_.GetMonsterList();
    const int64_t maxHp = player_.MaxHp();
    const int64_t startHp = std::max<int64_t>(Threshold(), 1);
    double bestScore = -1, bestRate = -1;
    Candidate candidate;
    constexpr int kTrials = 100;
    for (size_t id = 0; id < list.size(); ++id) {
      const Monster& monster = list[id];
      if (monster.level < lowest || monster.level > highest) continue;
      const FightController::BattleNumbers numbers =
          FightController::ComputeNumbers(player_.Attack(), player_.Defence(), player_.level, monster);
      int wins = 0;
      double wounds = 0;
      for (int trial = 0; trial < kTrials; ++trial) {
        const auto outcome = FightController::Strike(numbers, startHp, monster.hp, trial_);
        wins += outcome.result == FightController::Result::Victory;
        wounds += static_cast<double>(std::min(outcome.damageTaken, startHp));
      }
      const double rate = wins / double(kTrials);
      if (rate > bestRate) {
        bestRate = rate;
        candidate.safest = static_cast<int32_t>(id);
      }
      if (rate < 0.98) continue;
      const double healsPerFight = wounds / kTrials / (0.3 * static_cast<double>(maxHp));
      const double seconds = 1.0 + healsPerFight;
      const double exp = static_cast<double>(FightController::ComputeRewards(monster, 0, 0).winExp);
      const double score = exp * rate / seconds;
      if (score > bestScore) {
        bestScore = score;
        candidate.id = static_cast<int32_t>(id);
      }
    }
    return candidate;
  }

  // How a player in the best shop set of his level, at full health, fares against the monsters
  // around his level.
  void PrintMatrix() {
    const int32_t offsets[] = {-5, 0, 5, 10, 15, 25};
    std::printf("\nWins (and wounds) from full health, best shop set, by monster level above the player:\n");
    std::printf("Level");
    for (int32_t offset : offsets) std::printf("   %+3d         ", offset);
    std::printf("\n");
    const Monsters::MonstersList& list = monsters_.GetMonsterList();
    for (int32_t level : {5, 20, 50, 100, 150, 249, 250, 300, 400, 600, 1000, 2000, 3000, 4000}) {
      Player par;
      par.level = level;
      par.gearShare = options_.gearShare;
      for (const auto& entry : items_) {
        std::optional<Items::Item>& slot = par.worn[static_cast<size_t>(entry->type)];
        if (entry->min_lvl <= level && (!slot || entry->attack + entry->deff > slot->attack + slot->deff)) {
          slot = *entry;
        }
      }
      std::printf("%5d", level);
      for (int32_t offset : offsets) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Monster& m) { return m.level >= level + offset; });
        if (it == list.end()) {
          std::printf("   %-12s", "-");
          continue;
        }
        const FightController::BattleNumbers numbers =
            FightController::ComputeNumbers(par.Attack(), par.Defence(), par.level, *it);
        int wins = 0;
        double wounds = 0;
        constexpr int kTrials = 200;
        for (int trial = 0; trial < kTrials; ++trial) {
          const auto outcome = FightController::Strike(numbers, par.MaxHp(), it->hp, trial_);
          wins += outcome.result == FightController::Result::Victory;
          wounds += static_cast<double>(std::min(outcome.damageTaken, par.MaxHp()));
        }
        char cell[32];
        std::snprintf(cell, sizeof cell, "%3.0f%% (%3.0f%%)", 100.0 * wins / kTrials,
                      100.0 * wounds / kTrials / static_cast<double>(par.MaxHp()));
        std::printf("   %-12s", cell);
      }
      std::printf("\n");
    }
  }

  void Report(double hours, double spanHours, const Totals& since) {
    Totals span = totals_;
    span.Add(since, -1);
    const double fights = std::max<double>(static_cast<double>(span.fights), 1.0);
    std::printf(
        "%6.2f %5d  %8.0f  %5.1f  %5lld  %5lld  %+5.1f  %5.1f  %7.1f  %5lld/%-5lld  %5d  %6s  %6s  %6s  %6s  %6s  "
        "%8lld  "
        "%6lld  %4lld\n",
        hours, player_.level, static_cast<double>(span.fights) / std::max(spanHours, 1e-9),
        100.0 * static_cast<double>(span.wins) / fights, static_cast<long long>(span.losses),
        static_cast<long long>(span.draws), span.levelGap / fights, 100.0 * span.woundShare / fights,
        span.strikes / fights, static_cast<long long>(span.goldHeals), static_cast<long long>(span.energyHeals),
        ShopLevel(), Compact(player_.gold).c_str(), Compact(span.goldIn / fights).c_str(),
        Compact(span.healGold / fights).c_str(), Compact(span.gearGold / fights).c_str(),
        Compact(span.smithGold / fights).c_str(), static_cast<long long>(span.upgrades),
        static_cast<long long>(span.failures), static_cast<long long>(span.itemsLost));
  }

  static std::string Compact(int64_t amount) { return Compact(static_cast<double>(amount)); }
  static std::string Compact(double value) {
    const char* units[] = {"", "K", "M", "G", "T", "P"};
    int unit = 0;
    while (value >= 1000.0 && unit < 5) {
      value /= 1000.0;
      ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit ? "%.1f%s" : "%.0f%s", value, units[unit]);
    return text;
  }

  const Options& options_;
  const Monsters& monsters_;
  const Items::ItemList& items_;
  const ExperienceController& table_;
  engine::Random random_;
  engine::Random trial_;  // the trial fights of a choice, apart from the played ones
  Player player_;
  Page page_ = Page::Monsters;
  int64_t step_ = 0;
  int32_t choice_ = 0;
  int32_t choiceLevel_ = -1;
  int64_t choiceGear_ = -1;
  int64_t gearRevision_ = 0;
  Totals totals_;
  std::vector<int64_t> reachedAt_;
};

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    auto next = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (!std::strcmp(argv[i], "--catalogue")) {
      options.catalogue = next("--catalogue");
    } else if (!std::strcmp(argv[i], "--hours")) {
      options.hours = std::atof(next("--hours"));
    } else if (!std::strcmp(argv[i], "--seed")) {
      options.seed = std::strtoull(next("--seed"), nullptr, 10);
    } else if (!std::strcmp(argv[i], "--items")) {
      options.items = next("--items");
    } else if (!std::strcmp(argv[i], "--gear-share")) {
      options.gearShare = std::atof(next("--gear-share"));
    } else if (!std::strcmp(argv[i], "--heal")) {
      options.healPercent = std::atoi(next("--heal"));
    } else if (!std::strcmp(argv[i], "--upgrade")) {
      options.upgrade = true;
    } else if (!std::strcmp(argv[i], "--minigame")) {
      options.miniGameShare = std::atof(next("--minigame"));
    } else {
      std::fprintf(stderr,
                   "usage: balance [--catalogue FILE] [--items FILE] [--hours N] [--seed N] [--heal PERCENT] "
                   "[--gear-share X] [--upgrade] [--minigame SHARE]\n");
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int Main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  engine::Random catalogueRandom(options.seed);
  const Monsters monsters(catalogueRandom, std::filesystem::path(options.catalogue));

  // The experience table is the game's own, built by its controller over a throwaway store.
  engine::MemoryPreferenceStore store;
  engine::DebugLog log;
  Analytics analytics;
  StatsController stats(store, log);
  ExperienceController experience(stats, analytics);
  experience.CreateTable();

  std::printf("Catalogue: %s (%zu monsters); auto-heal at %d%%; seed %llu\n", options.catalogue.c_str(),
              monsters.GetMonsterList().size(), options.healPercent, static_cast<unsigned long long>(options.seed));
  const Items::ItemList items = ItemCatalogue::Load(options.items);
  std::printf(
      "Items: %s (%zu); gear %.2f x the shop's; %s; monsters follow the jump of health at level 250\n"
      "from level %d to %d\n\n",
      options.items.c_str(), items.size(), options.gearShare,
      options.upgrade ? ("blacksmith upgrades, mini-game won " +
                         std::to_string(std::lround(options.miniGameShare * 100)) + "% of the time")
                            .c_str()
                      : "no blacksmith",
      kRampStart, kRampEnd);
  Simulation simulation(options, monsters, items, experience);
  simulation.Run();
  return 0;
}

}  // namespace vornak::balance

int main(int argc, char** argv) {
  try {
    return vornak::balance::Main(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "balance: %s\n", error.what());
    return 1;
  }
}
