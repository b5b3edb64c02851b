/*
 * Owns the whole game and joins its parts: the save folder and store, the widget tree, the
 * controllers, the pages and the online services. The constructor builds the members from the data
 * files, then connects them through hooks and listeners and registers the components with the
 * frame loop. Load, called afterwards on the thread that runs the frames, starts them. From then
 * on Frame passes input to the widgets, steps the loop and clears the input, and Run repeats it
 * for a span of game time. The store is shared by the input, hook and timer dispatchers, so that
 * each action is saved or undone as one.
 */
#include "app/MainScene.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/DataError.h"
#include "engine/JsonFile.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RichText.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/StorageError.h"
#include "engine/widgets/Image.h"

namespace vornak {

namespace {

// The auto-fight embers rise behind the banner's text and button, not over them.
engine::ParticleEmitter& AddEmbersBehind(engine::Element& banner) {
  auto& embers = banner.Add<engine::ParticleEmitter>("Embers");
  // Children are drawn in order with later ones on top, so index 0 puts the emitter beneath what
  // the banner already holds.
  embers.SetSiblingIndex(0);
  embers.sizeDelta = banner.sizeDelta;  // rising across the whole banner
  return embers;
}

// A start time in the options selects the virtual clock, which moves only as it is told to. The
// constructor later finds out by a cast which kind was made.
std::unique_ptr<engine::LocalClock> MakeClock(const MainSceneOptions& options) {
  if (options.virtualClockStart) return std::make_unique<engine::VirtualClock>(*options.virtualClockStart);
  return std::make_unique<engine::RealClock>();
}

// Before anything reads the save folder: what an interrupted file replace left is removed, the
// store opened, and the files of its last commit put in place.
std::unique_ptr<engine::PreferenceStore> MakeStore(const MainSceneOptions& options, engine::DataFolder& folder,
                                                   engine::DebugLog& log) {
  if (const int removed = folder.RemoveTemporaries(); removed > 0)
    log.Log("removed " + std::to_string(removed) + " temporary file(s) of an interrupted save");
  std::unique_ptr<engine::PreferenceStore> store;
  if (options.memoryStore) {
    // Only the preferences move to memory here. The save folder is still used: the store is given
    // it below, and the logs are written there.
    store = std::make_unique<engine::MemoryPreferenceStore>();
  } else {
    store = std::make_unique<engine::SqlitePreferenceStore>(folder.Root() / MainScene::PreferencesFile, log);
  }
  store->KeepFilesIn(folder, log);
  return store;
}

// Only the SQLite store can have set a file aside. For the memory store the cast gives null and
// the result is empty.
std::optional<std::filesystem::path> StoreSetAside(engine::PreferenceStore& store) {
  const auto* file = dynamic_cast<engine::SqlitePreferenceStore*>(&store);
  return file ? file->SetAsideAtOpen() : std::nullopt;
}

// The log comes first, so that trouble met while opening the save folder's files is written down.
const std::filesystem::path& PrepareLog(engine::DebugLog& log, const MainSceneOptions& options) {
  // Called inside dataFolder's initialiser and returning the path that member needs, which is how
  // the log gets opened before the folder is used. The log must therefore be declared before
  // dataFolder. The error code keeps a file system error in create_directories from throwing at
  // this point.
  log.SetEchoToStderr(options.echoLogToStderr);
  std::error_code error;
  std::filesystem::create_directories(options.saveDir, error);
  log.OpenFile(options.saveDir / MainScene::DebugLogFile);
  return options.saveDir;
}

// Runs on the thread that constructs the scene, which is the worker when the loading scene builds
// it. A callback must be ready for that; having none is fine.
void Progress(const MainSceneOptions& options, float share) {
  if (options.onLoadProgress) options.onLoadProgress(share);
}

// A link of links.json that is not a web page: a document shipped in the data folder, named by its
// path there ("legal/terms.html"); empty when it is anything else.
std::filesystem::path ShippedDocument(const std::filesystem::path& dataDir, const std::string& link) {
  const std::filesystem::path relative(link);
  if (link.empty() || relative.is_absolute() || relative.has_root_name()) return {};
  // The check looks at whole path parts and comes before lexically_normal, which would fold ".."
  // away. So "legal/../../notes.txt" is refused, while "legal/terms..html" passes because no part
  // of it equals "..".
  for (const auto& part : relative) {
    if (part == "..") return {};
  }
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(dataDir / relative, error).lexically_normal();
  return !error && std::filesystem::is_regular_file(file, error) ? file : std::filesystem::path();
}

// The outside links live in data/links.json: {"target": "https://..." or "path/in/data", ...}.
// A document of the data folder is handed on as its absolute path.
MenuController::Links LoadLinks(const std::filesystem::path& file) {
  nlohmann::json json = engine::ReadJsonFile(file);
  if (!json.is_object()) throw engine::DataError(file.string() + ": expected an object of links");
  MenuController::Links links;
  for (const auto& [target, url] : json.items()) {
    // A value that is not a string becomes an empty link. ShippedDocument refuses that, so it ends
    // in the same error as a bad path.
    const std::string link = url.is_string() ? url.get<std::string>() : std::string();
    if (link.rfind("https://", 0) == 0) {
      links[target] = link;
      continue;
    }
    // links.json lies directly in the data folder, so its parent is the folder that document paths
    // start from.
    const std::filesystem::path document = ShippedDocument(file.parent_path(), link);
    if (document.empty()) {
      throw engine::DataError(file.string() + ": link '" + target +
                              "' must be an https:// address or a file of the data folder");
    }
    links[target] = document.string();
  }
  // Checked at load, so a forgotten target stops the start instead of failing when its button is
  // pressed. Targets beyond these are kept, and of several missing ones the first in this list is
  // named.
  for (const char* needed :
       {"game_playstore", "dev_playstore", "galvine", "discord", "terms_of_service", "privacy_policy"}) {
    if (!links.count(needed)) throw engine::DataError(file.string() + ": link '" + needed + "' is missing");
  }
  return links;
}

// The background music in play order: data/music/playlist.json, {"clips": ["file.ogg", ...]}.
std::vector<std::string> LoadPlaylist(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / "playlist.json";
  nlohmann::json json = engine::ReadJsonFile(file);
  if (!json.is_object() || !json.contains("clips") || !json["clips"].is_array()) {
    throw engine::DataError(file.string() + ": expected {\"clips\": [...]}");
  }
  std::vector<std::string> clips;
  // The order of the array is the order of play, and a name listed twice is kept twice. An empty
  // array passes and gives an empty playlist.
  for (const auto& clip : json["clips"]) {
    if (!clip.is_string()) throw engine::DataError(file.string() + ": every clip is a file name");
    std::string name = clip.get<std::string>();
    // The search for ".." covers the whole name, so "a..b.ogg" is refused as well as "../b.ogg".
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
      throw engine::DataError(file.string() + ": clip '" + name + "' must be a plain file name in music/");
    }
    if (!std::filesystem::is_regular_file(folder / name)) {
      throw engine::DataError(file.string() + ": clip '" + name + "' does not exist");
    }
    clips.push_back((folder / name).string());
  }
  return clips;
}

// A page's content from scenes/<Page>.json replaces what the main layout holds in its "Content"
// (or, for an overlay, its children): each page's layout can be worked on on its own.
std::map<std::string, engine::LayoutLoader> AttachPageLayouts(engine::Element& root,
                                                              const std::filesystem::path& scenes) {
  std::map<std::string, engine::LayoutLoader> loaded;
  for (engine::Element* group : {&root.Find("Pages"), &root.Find("Overlays")}) {
    for (const auto& page : group->Children()) {
      std::filesystem::path file = scenes / (page->Name() + ".json");
      // A page without a file of its own keeps what the main layout gave it and gets no entry in
      // the result. Code that later asks for that page's layout has to cope with this:
      // pageLayouts.at("MonstersGUI") in the constructor throws when the file is absent.
      if (!std::filesystem::is_regular_file(file)) continue;
      engine::LayoutLoader loader = engine::LayoutLoader::FromFile(file.string());
      // Pages keep their frame and change only "Content"; an element without such a child, as an
      // overlay may be, has its own children replaced.
      engine::Element* target = page->TryFind("Content");
      if (!target) target = page.get();
      target->RemoveAllChildren();
      target->Adopt(loader.BuildRoot());
      // The loader is kept after its tree has been built because lists still need its templates,
      // such as the item tile. It is moved, so nothing may use the local one after this.
      loaded.emplace(page->Name(), std::move(loader));
    }
  }
  return loaded;
}

// Lets the attaching happen inside the initialiser of layout, just before MainLayout::Find
// searches the tree. Looked up any earlier, elements could be among those the attaching removes.
// It also fills pageLayouts for the monster list and the item pages, so that map must be
// constructed before layout.
engine::Element& WithPageLayouts(engine::Element& root, const std::filesystem::path& scenes,
                                 std::map<std::string, engine::LayoutLoader>& pageLayouts) {
  pageLayouts = AttachPageLayouts(root, scenes);
  return root;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order of this list, and
// many take references to earlier ones. Moving a declaration can hand a constructor an object that
// does not exist yet. Without a music player in the options the silent one stands in, so
// musicPlayer_ can be used unchecked. Lambdas that run after construction read options_, since the
// parameter belongs to the caller. A data file that cannot be used throws from here, and no scene
// is made.
MainScene::MainScene(const MainSceneOptions& options)
    : options_(options),
      musicPlayer_(options.musicPlayer ? options.musicPlayer : &silentMusic_),
      dataFolder(PrepareLog(log, options)),
      clock(MakeClock(options)),
      frameLoop(scheduler, *clock),
      random(options.seed),
      tweener(scheduler),
      store(MakeStore(options, dataFolder, log)),
      eventLog(dataFolder.Root() / EventLogFileName, *clock, log),
      localisation(*store, log),
      achievementReporter(gameServices),
      layoutFile(engine::LayoutLoader::FromFile((options.dataDir / "scenes" / "MainScene.json").string())),
      rootElement(layoutFile.BuildRoot()),
      root(*rootElement),
      layout(MainLayout::Find(WithPageLayouts(root, options.dataDir / "scenes", pageLayouts))),
      pointer(root, input),
      focus(root, pointer, input),
      logoTypewriter(scheduler, StartPage::Logo(root), 12.0f),
      infoTypewriter(scheduler, InfoPage::InfoText(root), 90.0f),
      statsController(*store, log),
      experienceController(statsController, analytics),
      items(ItemCatalogue::Load(options.dataDir / "items.json"), Items::Engine{dataFolder, log, random, *clock},
            statsController, achievementReporter),
      monsters(random, options.dataDir / "monsters.json"),
      gameManager(GameManager::Engine{frameLoop, scheduler, *clock, *store, dataFolder, log, *musicPlayer_},
                  statsController, experienceController),
      menuController(
          layout.popups,
          MenuController::Overlays{layout.autoGUI, layout.blacksmithMiniGame, layout.exitDialog, &logoTypewriter},
          tweener, input, analytics),
      fightController(statsController, experienceController, monsters, random, analytics, localisation, menuController,
                      FightPage::BattleElements(root)),
      shamanController(statsController, menuController, analytics, localisation, Page::ElementIn(root, PageId::Shaman),
                       ShamanPage::GoldText(root), ShamanPage::EnergyText(root)),
      embers(AddEmbersBehind(root.Find("Overlays/AutoGUI/Auto/Banner"))),
      autoFightController(
          scheduler, menuController, fightController, statsController, shamanController, monsters, analytics,
          localisation,
          AutoFightController::Elements{&FightPage::AutoButton(root), layout.autoGUI,
                                        &root.Get<engine::Label>("Overlays/AutoGUI/Auto/Banner/Text"), &embers}),
      monsterList(MonstersPage::List(root), scheduler, pageLayouts.at("MonstersGUI"), monsters, fightController),
      taskController(TaskController::Services{statsController, experienceController, fightController, items, monsters,
                                              menuController, localisation, analytics, random, achievementReporter},
                     QuestsPage::TaskElements(root)),
      ruinsController(RuinsController::Services{menuController, statsController, taskController, items, random,
                                                analytics, localisation},
                      Page::ElementIn(root, PageId::Quests), QuestsPage::ExploreButton(root)),
      settingsController(*store, *musicPlayer_, analytics),
      settingsMenu(settingsController, Page::ElementIn(root, PageId::Settings), SettingsPage::SoundToggle(root)),
      languageDropdown(localisation, SettingsPage::LanguageDropdown(root)),
      cameraController(options.screenWidth, options.screenHeight),
      infoController(statsController, experienceController, localisation, Page::ElementIn(root, PageId::Info),
                     infoTypewriter),
      localisedTexts(localisation, root),
      itemPages(
          {statsController, items, menuController, localisation, analytics, random, scheduler, root, pageLayouts}),
      startPage(PageRefs()),
      monstersPage(PageRefs()),
      fightPage(PageRefs(), fightController, statsController, analytics),
      questsPage(PageRefs()),
      equipmentPage(PageId::Equipment, PageRefs()),
      shopPage(PageId::Shop, PageRefs()),
      blacksmithPage(PageId::Blacksmith, PageRefs()),
      settingsPage(PageRefs(), [this] { gameManager.ResetAll(); }),
      shamanPage(PageRefs(), shamanController),
      infoPage(PageRefs()),
      noticePopups(statsController, gameManager, menuController, localisation),
      saveBackups(*store, dynamic_cast<engine::SqlitePreferenceStore*>(store.get()), dataFolder, *clock, log,
                  {InventoryFiles::Backpack, InventoryFiles::Equipped}),
      saveRecovery(SaveRecovery::Services{saveBackups, items, [this] { fightPage.Start(); }, gameManager,
                                          menuController, localisation, scheduler, log,
                                          root.Get<engine::Label>("Popups/DialogPopup/Panel/Close/Text")},
                   StoreSetAside(*store)),
      onlineServices(*this, options.cloudDir),
      saveTransferMenu(*this) {
  Progress(options_, 0.2f);
  // Null when the scene runs on the real clock, so it has to be tested before use.
  virtualClock_ = dynamic_cast<engine::VirtualClock*>(clock.get());
  // The dispatch sites: each input event, each hook call and each timed call is one transaction.
  scheduler.SetStore(store.get());
  frameLoop.SetStore(store.get());
  pointer.SetStore(store.get());
  focus.SetStore(store.get());
  // Undoing a transaction restores what is stored, so the items in memory have to be read again to
  // agree with it.
  store->AddRollbackListener([this] { items.ReloadAfterRollback(); });
  // An action's events are logged once it is saved; one that could not be saved is undone, logs
  // nothing, and is told, and the game goes on.
  store->AddEndListener([this](bool kept) { kept ? analytics.Release() : analytics.Drop(); });
  store->SetCommitFailureHandler(
      [this](const engine::StorageError& error) { saveRecovery.CommitFailed(error.what()); });
  // Both sinks get the released events: eventLog writes to its file in the save folder,
  // recordedEvents is a member of the scene.
  analytics.AddSink(eventLog);
  analytics.AddSink(recordedEvents);
  // The phrases must be there before localisedTexts.Apply below puts them into the widgets.
  localisation.Load(options.dataDir / "lang");
  Progress(options_, 0.5f);
  menuController.SetLinks(LoadLinks(options.dataDir / "links.json"));
  gameManager.SetAudioClips(LoadPlaylist(options.dataDir / "music"));

  gameManager.barsRefreshed.Connect([this](const PlayerBars& bars) { menuController.ShowBars(bars); });
  // These hooks are only stored now and run later, so they may name members that were built after
  // the game manager.
  gameManager.SetHooks(GameManager::Hooks{
      .loadInventories =
          [this] {
            // Backpack and worn items are both loaded before AfterLoad, so the recovery step finds
            // the two lists complete.
            items.LoadInventory();
            items.LoadEquippedInventory();
            saveRecovery.AfterLoad();
          },
      .initSound = [this] { settingsController.InitSound(); },
      .signInGameServices = [this](bool silent) { onlineServices.signIn.SignInGameServices(silent); },
      .checkServiceDependencies =
          [this] {
            // The option is read when the hook runs. With it off the hook is still set but does
            // nothing.
            if (options_.checkServiceDependencies) onlineServices.startup.CheckServiceDependencies();
          },
  });
  // autoFightController takes the fight controller in its constructor, so the link back can only
  // be made afterwards, by this hook.
  fightController.SetHooks(FightController::Hooks{
      .startAutoFight = [this](int32_t id) { autoFightController.StartFight(id); },
  });
  // The menu controller is built before the parts it calls here, so it reaches them through hooks.
  // In closeServicePage the transfer menu is asked only if the service pages did not take the back
  // press, so one press is used by at most one of them.
  menuController.SetHooks(MenuController::Hooks{
      .stopAutoFight = [this] { autoFightController.StopFight(); },
      .openUrl = options.openUrl,
      .linkNotOpened =
          [this](const std::string& url) {
            menuController.ShowInfoPopup(localisation.Format("LINK_NOT_OPENED", {url}));
          },
      .closeServicePage = [this] { return onlineServices.pages.BackPressed() || saveTransferMenu.BackPressed(); },
      .dialogClosed = [this] { saveRecovery.DialogClosed(); },
  });
  // Gives the layers from top to bottom, worked out anew at each call. With InfoPopup open over an
  // active AutoGUI the result is InfoPopup, AutoGUI, then the current page. Hidden popups and
  // overlays are left out, but the page is added regardless, so the list is never empty.
  focus.SetLayers([this] {
    // Later children are drawn on top, so they come first.
    std::vector<engine::Element*> layers;
    for (const char* group : {"Popups", "Overlays"}) {
      const auto& children = root.Find(group).Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->ActiveSelf()) layers.push_back(it->get());
      }
    }
    layers.push_back(&PageOf(menuController.CurrentPage()).Element());
    return layers;
  });
  settingsPage.SetRefreshServicesButton([this] { onlineServices.signIn.RefreshGameServicesButton(); });
  monsterList.list.spacing = {0.0f, 16.0f};
  achievementReporter.Listen(statsController);
  // The reporter gets a function and not the numbers, so it reads the counters as they stand when
  // it asks.
  achievementReporter.SetCounters([this] { return ReportedCounters(); });
  BindOverlayButtons();
  localisedTexts.Apply();
  Progress(options_, 0.8f);

  // Hook order is the start-up order: the game manager first, pages after it, movement last.
  frameLoop.Add(gameManager);
  frameLoop.Add(statsController);
  frameLoop.Add(experienceController);
  frameLoop.Add(menuController);
  // The pages join in the order of kPageTable, so changing that table also changes the order in
  // which their hooks run.
  for (const PageInfo& info : kPageTable) frameLoop.Add(PageOf(info.id));
  frameLoop.Add(shamanController);
  frameLoop.Add(monsterList.list);
  frameLoop.Add(settingsController);
  frameLoop.Add(settingsMenu);
  frameLoop.Add(languageDropdown);
  frameLoop.Add(cameraController);
  frameLoop.Add(infoController);
  frameLoop.Add(localisedTexts);
  itemPages.Register(frameLoop);
  frameLoop.Add(tweener);
  frameLoop.Add(logoTypewriter);
  frameLoop.Add(infoTypewriter);
  // The share ends at 0.9, the value the loading thread stores too once this constructor has
  // returned. What remains is Load, which runs the hooks registered above on the other thread.
  Progress(options_, 0.9f);
}

// Called from the initialiser list, so the root, menu controller, game manager and localisation
// must be declared before the first page.
Page::Refs MainScene::PageRefs() { return Page::Refs{root, menuController, gameManager, localisation}; }

// The overlays' and popups' own buttons; the pages bind theirs.
void MainScene::BindOverlayButtons() {
  // Meant to run once, from the constructor: a second run would add every listener again, and one
  // press would then act twice.
  auto button = [this](const std::string& path) -> engine::Button& { return root.Get<engine::Button>(path); };
  button("Overlays/AutoGUI/Auto/Banner/Stop").AddListener([this] { autoFightController.StopFight(); });
  button("Overlays/ExitDialog/Yes").AddListener([this] { gameManager.ExitGame(); });
  button("Overlays/ExitDialog/No").AddListener([this] { menuController.CancelExitDialog(); });
  button("Popups/InfoPopup/Panel/Close").AddListener([this] { menuController.HideInfoPopup(); });
  button("Popups/DialogPopup/Panel/Close").AddListener([this] { menuController.HideDialogPopup(); });
  button("Popups/TOSPopup/Panel/Accept").AddListener([this] { gameManager.AcceptTOS(); });
  button("Popups/TOSPopup/Panel/Terms").AddListener([this] { menuController.OpenTOS(); });
  button("Popups/TOSPopup/Panel/Privacy").AddListener([this] { menuController.OpenPrivacyPolicy(); });
}

// The values are matched by position, and several are plain numbers, so a swapped pair would
// compile and report the wrong counter. Keep the order of the Counters fields.
AchievementReporter::Counters MainScene::ReportedCounters() {
  return AchievementReporter::Counters{statsController.GetLevel(),
                                       statsController.GetFights(),
                                       statsController.GetRuinsDiscovered(),
                                       statsController.GetTasksCompleted(),
                                       experienceController.GetTotalExperience(),
                                       items.CountMaxUpgraded(),
                                       items.HasFullSetInBackpack()};
}

// Call once, after construction and before the first Frame. The hold keeps back events raised
// inside a transaction until the store's end listener releases or drops them; outside a
// transaction nothing is held.
void MainScene::Load() {
  // Here, on the thread that runs the frames (the window builds the scene on another one).
  analytics.SetHold([this] { return store->InTransaction(); });
  frameLoop.Load();
  // Pages shown at load announce it before anything starts, so the display copy is filled first.
  root.AnnounceShownAtLoad();
}

// The order matters. Pointer input is handled before the step, so its effects are part of the same
// frame, and the focus is updated on the tree the step leaves behind. EndFrame comes last because
// the code above still reads this frame's keys and swipes. While the loop is paused or has quit,
// the pointer and embers stand still but the rest is still called.
void MainScene::Frame(double seconds) {
  if (!frameLoop.Paused() && !frameLoop.HasQuit()) {
    pointer.Tick(static_cast<float>(seconds));
    embers.Tick(static_cast<float>(seconds));
  }
  fightPage.FitBattleLog();
  frameLoop.Step(seconds);
  focus.Update();
  input.EndFrame();
}

void MainScene::Run(double seconds) {
  // Rounded to the nearest whole frame, so an inexact division does not lose one. A span of 2.4
  // frames runs 2, and one of 0.4 frames runs none.
  auto frames = static_cast<long long>(std::llround(seconds / engine::FrameLoop::kFrameSeconds));
  for (long long i = 0; i < frames && !frameLoop.HasQuit(); ++i) {
    // The first frame always runs: it takes what the commands before it left.
    if (i > 0 && options_.skipIdleFrames && FramesIdle()) {
      while (i < frames && frameLoop.SkipIdleFrame()) ++i;
      // The index counts run and skipped frames alike. With 100 frames, frame 0 runs; if the other
      // 99 can be skipped, i reaches 100 and the loop ends here. If skipping stops after 30, i is
      // 31 and that frame is run in full below.
      if (i == frames) break;
    }
    Frame();
  }
}

// Stricter than NeedsFrames: a frame may be skipped only if nothing moves, no back key or swipe is
// waiting, the pointer is at rest and the battle log is fitted. Music that has stopped also calls
// for real frames. Work added to Frame that must not be missed needs a condition here.
bool MainScene::FramesIdle() const {
  return !NeedsFrames() && !input.GetBackKeyDown() && !input.SwipedRight() && !pointer.Busy() &&
         musicPlayer_->IsPlaying() && fightPage.BattleLogFitted();
}

// Covers only what moves by itself on the screen. Waiting input or an unfitted battle log does not
// count here, so false does not mean that a frame would do nothing.
bool MainScene::NeedsFrames() const {
  return tweener.NeedsFrames() || logoTypewriter.Typing() || infoTypewriter.Typing() || embers.Busy();
}

}  // namespace vornak
