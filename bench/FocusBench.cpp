// What keys cost on the game's busiest page, the shop (its offers and the backpack: 200 controls):
// one Tab press, against the raw cost underneath it, one pointer hit test per control (what
// "uncovered" asks); and what keeping the frame in place costs a frame while keys are in use,
// against a frame of the headless game.
#include <benchmark/benchmark.h>

#include <memory>

#include "SceneBenchSupport.h"
#include "engine/FocusManager.h"
#include "engine/widgets/Element.h"

namespace {

using namespace vornak;

struct Shop {
  Shop() : save(bench::FreshSaveFolder("focus")), scene(std::make_unique<MainScene>(bench::SceneOptions(save, true))) {
    scene->statsController.AcceptTOS(true);
    scene->Load();
    scene->Run(1.5);
    scene->menuController.GoToMenu(PageId::Shop);
    scene->Run(0.6);
    scene->focus.Press(engine::NavKey::Tab);  // the frame shows
  }
  ~Shop() {
    scene.reset();
    std::filesystem::remove_all(save);
  }
  std::filesystem::path save;
  std::unique_ptr<MainScene> scene;
};

void BM_TabOnTheShop(benchmark::State& state) {
  Shop shop;
  for (auto _ : state) shop.scene->focus.Press(engine::NavKey::Tab);
  state.counters["ring"] = static_cast<double>(shop.scene->focus.Ring().size());
}
BENCHMARK(BM_TabOnTheShop)->Unit(benchmark::kMicrosecond);

// The floor: a hit test at the middle of every control of the ring.
void BM_HitTestEveryControl(benchmark::State& state) {
  Shop shop;
  const auto ring = shop.scene->focus.Ring();
  for (auto _ : state) {
    for (engine::Element* control : ring) {
      const engine::Rect r = control->CanvasRect(engine::kCanvas);
      benchmark::DoNotOptimize(shop.scene->pointer.HitTest({r.x + r.width / 2, r.y + r.height / 2}));
    }
  }
  state.counters["ring"] = static_cast<double>(ring.size());
}
BENCHMARK(BM_HitTestEveryControl)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileKeysAreInUse(benchmark::State& state) {
  Shop shop;
  for (auto _ : state) shop.scene->Frame();
}
BENCHMARK(BM_FrameWhileKeysAreInUse)->Unit(benchmark::kMicrosecond);

void BM_KeepingTheFocusAFrame(benchmark::State& state) {
  Shop shop;
  for (auto _ : state) shop.scene->focus.Update();
}
BENCHMARK(BM_KeepingTheFocusAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
