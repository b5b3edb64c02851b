// What one battle costs through the game (player numbers from the store, the log text, the
// outcome written back, the display refresh), with the save folder's store and with one in memory,
// against a plain loop of the same formulas that keeps no log and touches no store: the floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "SceneBenchSupport.h"
#include "app/MainScene.h"
#include "combat/FightController.h"
#include "combat/Monsters.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

namespace {

using vornak::FightController;
using Monster = vornak::Monsters::Monster;

// A level-100 player in about a level-100 shop set against a level-102 monster that pays nothing, so
// that the player's numbers stay the same from one battle to the next. About nine strikes.
constexpr int32_t kLevel = 100;
constexpr int32_t kAttack = 5 * kLevel + 520;
constexpr int32_t kDefence = 1260;
const Monster kMonster{"Barrow Wight", 102, 4200, 7600, 300, 0, 0};

struct Fixture {
  explicit Fixture(bool memoryStore) {
    dir = vornak::bench::FreshSaveFolder(memoryStore ? "battle-bench-memory" : "battle-bench-file");
    scene = std::make_unique<vornak::MainScene>(vornak::bench::SceneOptions(dir, memoryStore));
    monsters = std::make_unique<vornak::Monsters>(scene->random, vornak::Monsters::MonstersList{kMonster});
    fight =
        std::make_unique<FightController>(scene->statsController, scene->experienceController, *monsters, scene->random,
                                          scene->analytics, scene->localisation, scene->menuController,
                                          FightController::Elements{&versus, &log, &summary, &result, &autoBtn});
    scene->Load();
    vornak::StatsController& stats = scene->statsController;
    stats.SetLevel(kLevel);
    stats.SetAttack(kAttack - 5 * kLevel);
    stats.SetDefence(kDefence);
    stats.SetGold(100000);
  }
  ~Fixture() {
    fight.reset();
    monsters.reset();
    scene.reset();
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }

  std::filesystem::path dir;
  std::unique_ptr<vornak::MainScene> scene;
  vornak::engine::Label versus{"Versus"}, log{"Log"}, summary{"Summary"};
  vornak::engine::Element result{"Result"};
  vornak::engine::Button autoBtn{"Auto"};
  std::unique_ptr<vornak::Monsters> monsters;
  std::unique_ptr<FightController> fight;
};

void RunBattles(benchmark::State& state, bool memoryStore) {
  Fixture fixture(memoryStore);
  vornak::StatsController& stats = fixture.scene->statsController;
  const int64_t maxHp = stats.GetMaxHp();
  for (auto _ : state) {
    stats.SetHp(maxHp);  // every battle from full health, as the floor does
    fixture.fight->Battle(0);
    benchmark::DoNotOptimize(fixture.log.Text().data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Battle(benchmark::State& state) { RunBattles(state, false); }
void BM_BattleMemoryStore(benchmark::State& state) { RunBattles(state, true); }

// The same formulas written out plainly: shares, damage, level factor, ranges, strikes, rewards.
int64_t Round(float value) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(value))); }

void BM_BattleFormulasFloor(benchmark::State& state) {
  vornak::engine::Random random(1);
  const int64_t maxHp = vornak::StatsController::MaxHpForLevel(kLevel);
  int64_t gold = 100000, exp = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(kAttack), ma = static_cast<float>(kMonster.attack);
    const bool playerAbove = a * 0.75f > static_cast<float>(kMonster.deff);
    const bool monsterAbove = ma * 0.95f > static_cast<float>(kDefence);
    const int64_t monsterShare = playerAbove ? std::min<int64_t>(int64_t{kMonster.deff} * 100 / kAttack, 75) : 75;
    const int64_t playerShare = monsterAbove ? std::min<int64_t>(int64_t{kDefence} * 100 / kMonster.attack, 95) : 95;
    const float factor = 1.0f + static_cast<float>(kLevel - kMonster.level) * (1.0f / 150.0f);
    const int64_t base =
        playerAbove ? Round(static_cast<float>(kAttack - kMonster.deff) + a * 0.25f) : Round(a * 0.25f);
    const int64_t monsterBase =
        monsterAbove ? Round(static_cast<float>(kMonster.attack - kDefence) + ma * 0.05f) : Round(ma * 0.05f);
    const float effective = static_cast<float>(Round(factor * static_cast<float>(base)));
    const float low = static_cast<float>(Round(effective * 0.8f)), high = static_cast<float>(Round(effective * 1.25f));
    const float monsterLow = static_cast<float>(Round(static_cast<float>(monsterBase) * 0.75f));
    const float monsterHigh = static_cast<float>(Round(static_cast<float>(monsterBase) * 1.2f));
    int64_t hp = maxHp, monsterHp = kMonster.hp, taken = 0;
    int32_t strikes = 0;
    while (hp > 0 && monsterHp > 0 && strikes < 100) {
      if (strikes % 2 == 0) {
        monsterHp -= Round(random.Range(low, high));
      } else {
        const int64_t blow = Round(random.Range(monsterLow, monsterHigh));
        hp -= blow;
        taken += blow;
      }
      ++strikes;
    }
    const int64_t winExp = Round(static_cast<float>(Round(static_cast<float>(kMonster.exp) * 1.5f)) * 1.25f);
    const int64_t winGold = Round(static_cast<float>(kMonster.gold) * 1.5f);
    if (monsterHp <= 0) {
      exp += winExp;
      gold += winGold;
    }
    benchmark::DoNotOptimize(monsterShare + playerShare + taken + exp + gold);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Battle);
BENCHMARK(BM_BattleMemoryStore);
BENCHMARK(BM_BattleFormulasFloor);

}  // namespace
