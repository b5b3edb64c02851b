// What one battle costs through the game (player numbers from the store, the log text, the
// outcome written back in one transaction, as a tap commits it, the display refresh), with the save
// folder's store and with one in memory, against floors: a plain loop of the same formulas that
// keeps no log and touches no store; that loop with bare SQLite writing the rows a battle writes in
// one transaction; and the game's battle on the memory store with those writes in bare SQLite, the
// floor under the store (the goal: BM_Battle at most 1.5 times it).
// Per battle the game's runs also count the store's calls and commits and its SQL statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SceneBenchSupport.h"
#include "app/MainScene.h"
#include "combat/FightController.h"
#include "combat/Monsters.h"
#include "engine/PreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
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

// One battle as the game runs it from a tap: one transaction around it.
void OneBattle(Fixture& fixture, int64_t maxHp) {
  vornak::engine::StoreTransaction scope(*fixture.scene->store);
  fixture.scene->statsController.SetHp(maxHp);  // every battle from full health, as the floors do
  fixture.fight->Battle(0);
}

void RunBattles(benchmark::State& state, bool memoryStore) {
  Fixture fixture(memoryStore);
  vornak::engine::PreferenceStore& store = *fixture.scene->store;
  const int64_t maxHp = fixture.scene->statsController.GetMaxHp();
  const auto* sqlite = dynamic_cast<vornak::engine::SqlitePreferenceStore*>(&store);
  const auto before = store.GetCounters();
  const uint64_t statementsBefore = sqlite ? sqlite->StatementCount() : 0;
  for (auto _ : state) {
    OneBattle(fixture, maxHp);
    benchmark::DoNotOptimize(fixture.log.Text().data());
  }
  state.SetItemsProcessed(state.iterations());
  const auto after = store.GetCounters();
  const auto perBattle = [&](uint64_t count) {
    return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
  };
  state.counters["reads"] = perBattle(after.reads - before.reads);
  state.counters["writes"] = perBattle(after.writes - before.writes);
  state.counters["commits"] = perBattle(after.commits - before.commits);
  if (sqlite) state.counters["sql"] = perBattle(sqlite->StatementCount() - statementsBefore);
}

void BM_Battle(benchmark::State& state) { RunBattles(state, false); }
void BM_BattleMemoryStore(benchmark::State& state) { RunBattles(state, true); }

// The same formulas written out plainly: shares, damage, level factor, ranges, strikes, rewards.
int64_t Round(float value) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(value))); }

struct Formulas {
  vornak::engine::Random random{1};
  const int64_t maxHp = vornak::StatsController::MaxHpForLevel(kLevel);
  int64_t gold = 100000, exp = 0;
  void Battle();
};

void BM_BattleFormulasFloor(benchmark::State& state) {
  Formulas formulas;
  for (auto _ : state) formulas.Battle();
  state.SetItemsProcessed(state.iterations());
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// What the game's store holds, and the rows two battles in a row write, as the game stores them
// (hashed names, scrambled values): the floors write the two in turn, so every commit changes
// its page as the game's do (SQLite writes nothing for a row updated to the bytes it holds).
struct BattleRows {
  Rows stored;
  Rows battles[2];
};

BattleRows RowsBattlesWrite() {
  Fixture fixture(true);
  vornak::engine::PreferenceStore& store = *fixture.scene->store;
  BattleRows rows;
  for (Rows& battle : rows.battles) {
    vornak::engine::StoreTransaction scope(store);
    fixture.scene->statsController.SetHp(fixture.scene->statsController.GetMaxHp());
    fixture.fight->Battle(0);
    for (const std::string& name : store.ChangedKeys()) battle.emplace_back(name, store.GetString(name, ""));
  }
  for (const auto& [name, value] : store.Entries())
    if (const auto* text = std::get_if<std::string>(&value)) rows.stored.emplace_back(name, *text);
  return rows;
}

// Bare SQLite as the game's store sets it up (WAL, synchronous NORMAL, exclusive locking, the same
// table and rows), one prepared upsert per row between BEGIN and COMMIT.
class BareSqlite {
 public:
  explicit BareSqlite(const Rows& stored) : dir_(vornak::bench::FreshSaveFolder("battle-bench-sqlite")) {
    std::filesystem::create_directories(dir_);
    if (sqlite3_open((dir_ / "floor.db").c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open the floor");
    sqlite3_exec(db_,
                 "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(name TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
    sqlite3_prepare_v3(db_,
                       "INSERT INTO prefs(name, kind, value) VALUES(?1, 0, ?2) "
                       "ON CONFLICT(name) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
    Write(stored);
  }
  ~BareSqlite() {
    for (sqlite3_stmt* statement : {begin_, upsert_, commit_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
    std::filesystem::remove_all(dir_);
  }

  void Write(const Rows& rows) {
    Run(begin_);
    for (const auto& [name, value] : rows) {
      sqlite3_bind_text(upsert_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      Run(upsert_);
    }
    Run(commit_);
  }

 private:
  static void Run(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error("the floor's statement failed");
    sqlite3_reset(statement);
  }
  std::filesystem::path dir_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt *begin_ = nullptr, *upsert_ = nullptr, *commit_ = nullptr;
};

// The formulas and the battle's writes in bare SQLite: what any battle must cost at least.
void BM_BattleSqliteFloor(benchmark::State& state) {
  const BattleRows rows = RowsBattlesWrite();
  BareSqlite db(rows.stored);
  Formulas formulas;
  size_t turn = 0;
  for (auto _ : state) {
    formulas.Battle();
    db.Write(rows.battles[turn++ % 2]);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["rows"] = static_cast<double>(rows.battles[0].size());
}

// The game's battle with its reads and writes served from memory, then its writes in bare SQLite
// in one transaction: the floor under the game's store, which BM_Battle is measured against.
void BM_BattleMemoryStoreSqliteFloor(benchmark::State& state) {
  const BattleRows rows = RowsBattlesWrite();
  BareSqlite db(rows.stored);
  Fixture fixture(true);
  const int64_t maxHp = fixture.scene->statsController.GetMaxHp();
  size_t turn = 0;
  for (auto _ : state) {
    OneBattle(fixture, maxHp);
    db.Write(rows.battles[turn++ % 2]);
    benchmark::DoNotOptimize(fixture.log.Text().data());
  }
  state.SetItemsProcessed(state.iterations());
}

void Formulas::Battle() {
  {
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
}

BENCHMARK(BM_Battle);
BENCHMARK(BM_BattleMemoryStore);
BENCHMARK(BM_BattleFormulasFloor);
BENCHMARK(BM_BattleSqliteFloor);
BENCHMARK(BM_BattleMemoryStoreSqliteFloor);

}  // namespace
