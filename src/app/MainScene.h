// The composition root: builds the engine pieces, the services, the page tree from its layout and
// every game component once, wires their references and actions, and drives frames. The window
// and the console run the same scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "activities/InfoController.h"
#include "activities/RuinsController.h"
#include "activities/ShamanController.h"
#include "activities/TaskController.h"
#include "app/ItemPages.h"
#include "app/OnlineServices.h"
#include "app/SaveTransferMenu.h"
#include "app/SaveBackups.h"
#include "app/SaveRecovery.h"
#include "app/pages/FightPage.h"
#include "app/pages/InfoPage.h"
#include "app/pages/MonstersPage.h"
#include "app/pages/QuestsPage.h"
#include "app/pages/SettingsPage.h"
#include "app/pages/ShamanPage.h"
#include "app/pages/StartPage.h"
#include "combat/AutoFightController.h"
#include "combat/FightController.h"
#include "combat/Monsters.h"
#include "combat/MonstersControllerRecycler.h"
#include "engine/DataFolder.h"
#include "engine/DateTime.h"
#include "engine/DebugLog.h"
#include "engine/FocusManager.h"
#include "engine/FrameLoop.h"
#include "engine/FrameRenderer.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/MusicPlayer.h"
#include "engine/PointerRouter.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/Tweener.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/ParticleEmitter.h"
#include "engine/widgets/Typewriter.h"
#include "game/GameManager.h"
#include "items/ItemCatalogue.h"
#include "items/Items.h"
#include "progression/ExperienceController.h"
#include "services/AchievementReporter.h"
#include "services/Analytics.h"
#include "services/EventLogFile.h"
#include "services/GameServicesClient.h"
#include "services/Localisation.h"
#include "services/RecordingAnalytics.h"
#include "state/StatsController.h"
#include "ui/CameraController.h"
#include "ui/LanguageDropdown.h"
#include "ui/LocalisedTexts.h"
#include "ui/MainLayout.h"
#include "ui/MenuController.h"
#include "ui/NoticePopups.h"
#include "ui/Page.h"
#include "ui/SettingsController.h"
#include "ui/SettingsMenu.h"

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
  // The screen in pixels (the window's, or the canvas's own size headless).
  int screenWidth = 1080;
  int screenHeight = 2160;
  // The window's own pieces; without them music is silent and screenshots are not available.
  engine::MusicPlayer* musicPlayer = nullptr;
  engine::FrameRenderer* frameRenderer = nullptr;
  // Opens an outside link with the desktop's opener (false: it could not); without it, or when it
  // fails, a popup names the link's address.
  std::function<bool(const std::string& url)> openUrl;
  // Unit tests leave the outside services' dependency check out: its answer comes from a worker
  // thread at a moment of its own.
  bool checkServiceDependencies = true;
  // The local game-services profiles (the cloud copy lives there); empty: the default folder.
  std::filesystem::path cloudDir;
  // Told how far building the scene has come (0 to 0.9), for the loading bar; any thread.
  std::function<void(float)> onLoadProgress;
  // Run() passes frames in which nothing can happen without running them (the same game times,
  // the same results); off only to check that it changes nothing.
  bool skipIdleFrames = true;
};

class MainScene {
  // Declared first: the members below are built from them.
  MainSceneOptions options_;
  engine::SilentMusicPlayer silentMusic_;
  engine::MusicPlayer* musicPlayer_;

 public:
  static constexpr const char* PreferencesFile = "preferences.db";
  static constexpr const char* DebugLogFile = "debug.log";
  static constexpr const char* EventLogFileName = "events.jsonl";

  explicit MainScene(const MainSceneOptions& options);
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  // Awake on every component and the pages shown at load announced; the first frame starts them.
  void Load();
  // One frame, then the frame's input is cleared.
  void Frame(double seconds = engine::FrameLoop::kFrameSeconds);
  // Whole frames of 1/60 s for this much game time. While nothing moves, frames up to the next
  // timed call are passed without running them.
  void Run(double seconds);
  // What a game-services batch reports, read from the player's state now.
  AchievementReporter::Counters ReportedCounters();
  // Something moves on screen (a slide, typing): the window should keep drawing frames.
  bool NeedsFrames() const;
  // Nothing would happen in a frame but the clocks moving: nothing moves, no input waits, no list
  // is dragged or coasting, the music plays and the battle log is fitted.
  bool FramesIdle() const;

  engine::VirtualClock* virtualClock() { return virtualClock_; }
  engine::MusicPlayer& musicPlayer() { return *musicPlayer_; }
  // The headless player, when the options bring none (tests inspect it).
  engine::SilentMusicPlayer& music = silentMusic_;
  engine::FrameRenderer* frameRenderer() { return options_.frameRenderer; }
  const MainSceneOptions& options() const { return options_; }

  // Engine.
  engine::DebugLog log;
  engine::DataFolder dataFolder;
  std::unique_ptr<engine::LocalClock> clock;
  engine::Scheduler scheduler;
  engine::FrameLoop frameLoop;
  engine::Random random;
  engine::Input input;
  engine::Tweener tweener;
  std::unique_ptr<engine::PreferenceStore> store;

  // Services.
  Analytics analytics;
  EventLogFile eventLog;
  RecordingAnalytics recordedEvents;
  Localisation localisation;
  OfflineGameServicesClient gameServices;
  // Every score and achievement report; the online services point it at their client.
  AchievementReporter achievementReporter;

  // Pages and popups.
  engine::LayoutLoader layoutFile;
  std::unique_ptr<engine::Element> rootElement;
  engine::Element& root;
  // Pages whose content has a layout file of its own (scenes/<Page>.json), by page element name;
  // their templates (tiles, rows) are instantiated from here.
  std::map<std::string, engine::LayoutLoader> pageLayouts;
  MainLayout layout;  // the overlays and popups, found after the page files are in place
  engine::PointerRouter pointer;
  // Keys and gamepads: the focus in the open popup, else the overlay, else the current page.
  engine::FocusManager focus;
  engine::Typewriter logoTypewriter;
  engine::Typewriter infoTypewriter;

  // Game components.
  StatsController statsController;
  ExperienceController experienceController;
  Items items;
  Monsters monsters;
  GameManager gameManager;
  MenuController menuController;
  FightController fightController;
  ShamanController shamanController;
  engine::ParticleEmitter& embers;
  AutoFightController autoFightController;
  MonstersControllerRecycler monsterList;
  TaskController taskController;
  RuinsController ruinsController;
  SettingsController settingsController;
  SettingsMenu settingsMenu;
  LanguageDropdown languageDropdown;
  CameraController cameraController;
  InfoController infoController;
  LocalisedTexts localisedTexts;
  ItemPages itemPages;

  // The pages, in the page table's order; each binds its own buttons.
  StartPage startPage;
  MonstersPage monstersPage;
  FightPage fightPage;
  QuestsPage questsPage;
  Page equipmentPage;  // the item pages' content is ItemPages'
  Page shopPage;
  Page blacksmithPage;
  SettingsPage settingsPage;
  ShamanPage shamanPage;
  InfoPage infoPage;
  NoticePopups noticePopups;
  // The backups of the save and what the start does when the save cannot be read.
  SaveBackups saveBackups;
  SaveRecovery saveRecovery;
  // Last: it wires itself into the components above.
  OnlineServices onlineServices;
  SaveTransferMenu saveTransferMenu;

  Page& PageOf(PageId id) { return *menuController.PageOf(id); }

 private:
  Page::Refs PageRefs();
  void BindOverlayButtons();
  engine::VirtualClock* virtualClock_ = nullptr;
};

}  // namespace vornak
