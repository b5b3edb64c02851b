#include "app/MainScene.h"

#include <cmath>

#include "engine/MemoryPreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"

namespace vornak {

namespace {

std::unique_ptr<engine::LocalClock> MakeClock(const MainSceneOptions& options) {
  if (options.virtualClockStart) return std::make_unique<engine::VirtualClock>(*options.virtualClockStart);
  return std::make_unique<engine::RealClock>();
}

std::unique_ptr<engine::PreferenceStore> MakeStore(const MainSceneOptions& options, engine::DataFolder& folder,
                                                   engine::DebugLog& log) {
  if (options.memoryStore) return std::make_unique<engine::MemoryPreferenceStore>();
  return std::make_unique<engine::SqlitePreferenceStore>(folder.Root() / MainScene::PreferencesFile, log);
}

// The log comes first, so that trouble met while opening the save folder's files is written down.
const std::filesystem::path& PrepareLog(engine::DebugLog& log, const MainSceneOptions& options) {
  log.SetEchoToStderr(options.echoLogToStderr);
  std::error_code error;
  std::filesystem::create_directories(options.saveDir, error);
  log.OpenFile(options.saveDir / MainScene::DebugLogFile);
  return options.saveDir;
}

}  // namespace

MainScene::MainScene(const MainSceneOptions& options)
    : dataFolder(PrepareLog(log, options)),
      clock(MakeClock(options)),
      frameLoop(scheduler, *clock),
      random(options.seed),
      store(MakeStore(options, dataFolder, log)),
      eventLog(dataFolder.Root() / EventLogFileName, *clock, log),
      localisation(*store, log),
      layout(MainLayout::Build(root)),
      statsController(*store, analytics, localisation, gameServices),
      experienceController(statsController, analytics),
      gameManager(GameManager::Engine{frameLoop, scheduler, *clock, *store, dataFolder, log, input, music},
                  statsController, experienceController),
      menuController(layout.popups),
      startMenu(gameManager, menuController, localisation, *layout.startPage, layout.startBars, nullptr, "start") {
  virtualClock_ = dynamic_cast<engine::VirtualClock*>(clock.get());
  analytics.AddSink(eventLog);
  analytics.AddSink(recordedEvents);
  localisation.Load(options.dataDir / "lang");

  statsController.Wire(menuController, *layout.healTypeGold, *layout.healTypeEnergy, *layout.healInput);
  experienceController.Wire(gameManager);
  gameManager.Wire(menuController);
  menuController.AddPage("start", *layout.startPage, &startMenu);

  // Hook order is the start-up order: the game manager first, pages after it.
  frameLoop.Add(gameManager);
  frameLoop.Add(statsController);
  frameLoop.Add(experienceController);
  frameLoop.Add(menuController);
  frameLoop.Add(startMenu);
}

void MainScene::Load() {
  frameLoop.Load();
  // Pages shown at load announce it before anything starts, so the display copy is filled first.
  root.AnnounceShownAtLoad();
}

void MainScene::Frame(double seconds) {
  frameLoop.Step(seconds);
  input.EndFrame();
}

void MainScene::Run(double seconds) {
  auto frames = static_cast<long long>(std::llround(seconds / engine::FrameLoop::kFrameSeconds));
  for (long long i = 0; i < frames && !frameLoop.HasQuit(); ++i) Frame();
}

}  // namespace vornak
