// What saving a full backpack (50 items) costs through the game: compact JSON, scrambling and the
// atomic replace with its two syncs, against writing the same bytes with a bare write, fsync and
// rename. The third benchmark alternates the two and reports their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "SceneBenchSupport.h"
#include "app/MainScene.h"
#include "items/InventoryText.h"
#include "items/ItemCatalogue.h"
#include "items/Items.h"

namespace {

using vornak::Items;

struct Fixture {
  Fixture() {
    dir = vornak::bench::FreshSaveFolder("inventory-bench");
    const vornak::MainSceneOptions options = vornak::bench::SceneOptions(dir, true);
    scene = std::make_unique<vornak::MainScene>(options);
    Items::ItemList catalogue = vornak::ItemCatalogue::Load(options.dataDir / "items.json");
    items =
        std::make_unique<Items>(catalogue, Items::Engine{scene->dataFolder, scene->log, scene->random, *scene->clock},
                                scene->statsController, scene->achievementReporter);
    items->LoadInventory();
    // A late-game backpack: drawn items, upgraded, so the numbers are long.
    for (int i = 0; i < Items::MaxSlots; ++i) {
      auto item = items->GetRandomItem(4000);
      for (int step = 0; step < 60; ++step) {
        auto next = Items::NextUpgrade(*item);
        item->level = next->level;
        item->attack = next->attack;
        item->deff = next->deff;
        item->price = next->price;
      }
      items->AddItem(item);
    }
    bytes = vornak::InventoryText::Scramble(items->GetInventory());
    bare = dir / "Bare.dat";
  }
  ~Fixture() {
    items.reset();
    scene.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The plain way: a temporary file, one write, fsync, rename over the old file.
  void BareWrite() const {
    const std::filesystem::path temporary = dir / "Bare.dat.tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("cannot create the temporary file");
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
      ::close(fd);
      throw std::runtime_error("cannot write the temporary file");
    }
    ::close(fd);
    if (std::rename(temporary.c_str(), bare.c_str()) != 0) throw std::runtime_error("cannot rename");
  }

  std::filesystem::path dir;
  std::filesystem::path bare;
  std::unique_ptr<vornak::MainScene> scene;
  std::unique_ptr<Items> items;
  std::string bytes;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_SerialiseAndScramble(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(vornak::InventoryText::Scramble(f.items->GetInventory()));
  state.counters["bytes"] = static_cast<double>(f.bytes.size());
}
BENCHMARK(BM_SerialiseAndScramble);

void BM_SaveFullBackpack(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.items->SaveInventory();
}
BENCHMARK(BM_SaveFullBackpack)->UseRealTime();

void BM_BareWriteFsyncRename(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.BareWrite();
}
BENCHMARK(BM_BareWriteFsyncRename)->UseRealTime();

// Interleaved, so both see the same disk and cache weather; "ratio" is save time over bare time.
void BM_SaveAgainstBare(benchmark::State& state) {
  Fixture& f = Shared();
  using Clock = std::chrono::steady_clock;
  Clock::duration save{}, bare{};
  for (auto _ : state) {
    const auto start = Clock::now();
    f.items->SaveInventory();
    const auto middle = Clock::now();
    f.BareWrite();
    bare += Clock::now() - middle;
    save += middle - start;
  }
  const double saveUs = std::chrono::duration<double, std::micro>(save).count();
  const double bareUs = std::chrono::duration<double, std::micro>(bare).count();
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["save_us"] = saveUs / iterations;
  state.counters["bare_us"] = bareUs / iterations;
  state.counters["ratio"] = bareUs > 0 ? saveUs / bareUs : 0.0;
}
BENCHMARK(BM_SaveAgainstBare)->UseRealTime();

}  // namespace
