// The composition root: builds the engine pieces, the services and every game component once, wires
// their references, and drives frames. The window and the console run the same scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/DataFolder.h"
#include "engine/DateTime.h"
#include "engine/DebugLog.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/MusicPlayer.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/widgets/Element.h"
#include "game/GameManager.h"
#include "online/GameServicesClient.h"
#include "progression/ExperienceController.h"
#include "services/Analytics.h"
#include "services/EventLogFile.h"
#include "services/Localisation.h"
#include "services/RecordingAnalytics.h"
#include "state/StatsController.h"
#include "ui/CurrentMenuController.h"
#include "ui/MainLayout.h"
#include "ui/MenuController.h"

namespace vornak {

struct MainSceneOptions {
  std::filesystem::path saveDir;
  std::filesystem::path dataDir;
  uint64_t seed = 0;
  // Headless runs: a virtual clock starting here. Without it the real local clock is used.
  std::optional<engine::DateTime> virtualClockStart;
  // Unit tests: keep the preference store in memory instead of the save folder's file.
  bool memoryStore = false;
  bool echoLogToStderr = true;
};

class MainScene {
 public:
  static constexpr const char* PreferencesFile = "preferences.db";
  static constexpr const char* DebugLogFile = "debug.log";
  static constexpr const char* EventLogFileName = "events.jsonl";

  explicit MainScene(const MainSceneOptions& options);
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  // Awake on every component; the first frame starts them.
  void Load();
  // One frame, then the frame's input is cleared.
  void Frame(double seconds = engine::FrameLoop::kFrameSeconds);
  // Whole frames of 1/60 s for this much game time.
  void Run(double seconds);

  engine::VirtualClock* virtualClock() { return virtualClock_; }

  // Engine.
  engine::DebugLog log;
  engine::DataFolder dataFolder;
  std::unique_ptr<engine::LocalClock> clock;
  engine::Scheduler scheduler;
  engine::FrameLoop frameLoop;
  engine::Random random;
  engine::Input input;
  engine::SilentMusicPlayer music;
  std::unique_ptr<engine::PreferenceStore> store;

  // Services.
  Analytics analytics;
  EventLogFile eventLog;
  RecordingAnalytics recordedEvents;
  Localisation localisation;
  OfflineGameServicesClient gameServices;

  // Pages and popups.
  engine::Element root{"MainScene"};
  MainLayout layout;

  // Game components.
  StatsController statsController;
  ExperienceController experienceController;
  GameManager gameManager;
  MenuController menuController;
  CurrentMenuController startMenu;

 private:
  engine::VirtualClock* virtualClock_ = nullptr;
};

}  // namespace vornak
