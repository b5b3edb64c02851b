// What a player-number read and write cost through the game (hashing cached, the codec, the
// store), against a bare prepared SQLite point read and write of the same row; and a whole
// display refresh, which runs four times a second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "SceneBenchSupport.h"
#include "app/MainScene.h"
#include "state/EncryptorDecryptor.h"

namespace {

using vornak::EncryptorDecryptor;

struct Fixture {
  Fixture() {
    dir = vornak::bench::FreshSaveFolder("preference-bench");
    scene = std::make_unique<vornak::MainScene>(vornak::bench::SceneOptions(dir, false));
    scene->statsController.SetLevel(42);
    scene->statsController.SetEnergy(250);
    scene->Load();
    if (sqlite3_open_v2((dir / vornak::MainScene::PreferencesFile).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
      throw std::runtime_error("cannot open the store");
    }
    sqlite3_busy_timeout(db, 1000);
    sqlite3_prepare_v3(db, "SELECT value FROM prefs WHERE name = ?1 AND kind = 0", -1, SQLITE_PREPARE_PERSISTENT, &read,
                       nullptr);
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(name, kind, value) VALUES(?1, 0, ?2) "
                       "ON CONFLICT(name) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr);
    levelName = EncryptorDecryptor::GetSha256Hash("Level");
    energyName = EncryptorDecryptor::GetSha256Hash("Energy");
    energyValue = EncryptorDecryptor::EncryptDecrypt(true, "250");
  }
  ~Fixture() {
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(db);
    scene.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<vornak::MainScene> scene;
  sqlite3* db = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  std::string levelName, energyName, energyValue;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_BareSqliteRead(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    sqlite3_bind_text(f.read, 1, f.levelName.data(), static_cast<int>(f.levelName.size()), SQLITE_STATIC);
    if (sqlite3_step(f.read) != SQLITE_ROW) state.SkipWithError("no row");
    std::string value(reinterpret_cast<const char*>(sqlite3_column_text(f.read, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(f.read, 0)));
    benchmark::DoNotOptimize(value);
    sqlite3_reset(f.read);
  }
}
BENCHMARK(BM_BareSqliteRead);

void BM_GetLevel(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(f.scene->statsController.GetLevel());
}
BENCHMARK(BM_GetLevel);

void BM_BareSqliteWrite(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    sqlite3_bind_text(f.write, 1, f.energyName.data(), static_cast<int>(f.energyName.size()), SQLITE_STATIC);
    sqlite3_bind_text(f.write, 2, f.energyValue.data(), static_cast<int>(f.energyValue.size()), SQLITE_STATIC);
    if (sqlite3_step(f.write) != SQLITE_DONE) state.SkipWithError("write failed");
    sqlite3_reset(f.write);
  }
}
BENCHMARK(BM_BareSqliteWrite);

// A write, with the status bar's part of the display copy read again and compared.
void BM_SetEnergy(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.scene->statsController.SetEnergy(250);
}
BENCHMARK(BM_SetEnergy);

// The four-a-second refresh when nothing changed: seven reads, then the status bar compares and
// draws nothing; against seven bare reads it should be about 1.
void BM_RefreshBars(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.scene->gameManager.RefreshBars();
}
BENCHMARK(BM_RefreshBars);

}  // namespace
