// How fast the headless game plays: game seconds per wall second of one `wait` of one or ten game
// hours, on the start page with nothing to do, and with auto-fight running (a fight every second,
// the energy refilled four times a second, each a commit to the save folder's SQLite file).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "SceneBenchSupport.h"
#include "app/Console.h"
#include "app/MainScene.h"

namespace {

enum class Play { Idle, AutoFight };

// A fresh game on its own save folder, terms accepted, on the start page or auto-fighting.
struct Game {
  Game(Play play, bool skipIdleFrames) {
    dir = vornak::bench::FreshSaveFolder("headless-speed");
    vornak::MainSceneOptions options = vornak::bench::SceneOptions(dir, false);
    options.skipIdleFrames = skipIdleFrames;
    options.checkServiceDependencies = false;
    scene = std::make_unique<vornak::MainScene>(options);
    scene->Load();
    console = std::make_unique<vornak::Console>(*scene, out);
    Run("wait 3.5");
    Run("tap TOSPopup/Panel/Accept");
    if (play == Play::AutoFight) {
      Run("tap StartMenuGUI/Menu/Monsters");
      Run("wait 1");
      Run("tap MonstersGUI/Content/Monsters/List/Viewport/Grid/0");
      Run("wait 1");
      Run("tap FightGUI/Content/Fight/Auto");
    }
    Run("wait 1");
  }
  ~Game() {
    console.reset();
    scene.reset();
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }
  void Run(const std::string& line) {
    if (!console->Execute(line)) throw std::runtime_error("'" + line + "' failed: " + out.str());
  }

  std::filesystem::path dir;
  std::ostringstream out;
  std::unique_ptr<vornak::MainScene> scene;
  std::unique_ptr<vornak::Console> console;
};

// range(0): game hours; the set-up of each game is not timed, only its one long wait.
void Measure(benchmark::State& state, Play play, bool skipIdleFrames) {
  const double seconds = 3600.0 * static_cast<double>(state.range(0));
  double wall = 0.0;
  long long fights = 0;
  for (auto _ : state) {
    Game game(play, skipIdleFrames);
    const long long before = game.scene->statsController.GetFights();
    const auto start = std::chrono::steady_clock::now();
    game.Run("wait " + std::to_string(static_cast<long long>(seconds)));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    wall += took.count();
    fights += game.scene->statsController.GetFights() - before;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = seconds * iterations / wall;
  state.counters["fights"] = static_cast<double>(fights) / iterations;
}

void BM_Idle(benchmark::State& state) { Measure(state, Play::Idle, true); }
void BM_AutoFight(benchmark::State& state) { Measure(state, Play::AutoFight, true); }
// The same with every frame run: what passing idle frames saves.
void BM_IdleEveryFrame(benchmark::State& state) { Measure(state, Play::Idle, false); }
void BM_AutoFightEveryFrame(benchmark::State& state) { Measure(state, Play::AutoFight, false); }

}  // namespace

BENCHMARK(BM_Idle)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoFight)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdleEveryFrame)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoFightEveryFrame)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
