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
#include "engine/widgets/ScrollArea.h"

namespace vornak {

namespace {

// The auto-fight embers rise behind the banner's text and button, not over them.
engine::ParticleEmitter& AddEmbersBehind(engine::Element& banner) {
  auto& embers = banner.Add<engine::ParticleEmitter>("Embers");
  embers.SetSiblingIndex(0);
  embers.sizeDelta = banner.sizeDelta;  // rising across the whole banner
  return embers;
}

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
    store = std::make_unique<engine::MemoryPreferenceStore>();
  } else {
    store = std::make_unique<engine::SqlitePreferenceStore>(folder.Root() / MainScene::PreferencesFile, log);
  }
  store->KeepFilesIn(folder, log);
  return store;
}

std::optional<std::filesystem::path> StoreSetAside(engine::PreferenceStore& store) {
  const auto* file = dynamic_cast<engine::SqlitePreferenceStore*>(&store);
  return file ? file->SetAsideAtOpen() : std::nullopt;
}

// The log comes first, so that trouble met while opening the save folder's files is written down.
const std::filesystem::path& PrepareLog(engine::DebugLog& log, const MainSceneOptions& options) {
  log.SetEchoToStderr(options.echoLogToStderr);
  std::error_code error;
  std::filesystem::create_directories(options.saveDir, error);
  log.OpenFile(options.saveDir / MainScene::DebugLogFile);
  return options.saveDir;
}

void Progress(const MainSceneOptions& options, float share) {
  if (options.onLoadProgress) options.onLoadProgress(share);
}

// A link of links.json that is not a web page: a document shipped in the data folder, named by its
// path there ("legal/terms.html"); empty when it is anything else.
std::filesystem::path ShippedDocument(const std::filesystem::path& dataDir, const std::string& link) {
  const std::filesystem::path relative(link);
  if (link.empty() || relative.is_absolute() || relative.has_root_name()) return {};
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
    const std::string link = url.is_string() ? url.get<std::string>() : std::string();
    if (link.rfind("https://", 0) == 0) {
      links[target] = link;
      continue;
    }
    const std::filesystem::path document = ShippedDocument(file.parent_path(), link);
    if (document.empty()) {
      throw engine::DataError(file.string() + ": link '" + target +
                              "' must be an https:// address or a file of the data folder");
    }
    links[target] = document.string();
  }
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
  for (const auto& clip : json["clips"]) {
    if (!clip.is_string()) throw engine::DataError(file.string() + ": every clip is a file name");
    std::string name = clip.get<std::string>();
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
      if (!std::filesystem::is_regular_file(file)) continue;
      engine::LayoutLoader loader = engine::LayoutLoader::FromFile(file.string());
      engine::Element* target = page->TryFind("Content");
      if (!target) target = page.get();
      target->RemoveAllChildren();
      target->Adopt(loader.BuildRoot());
      loaded.emplace(page->Name(), std::move(loader));
    }
  }
  return loaded;
}

engine::Element& WithPageLayouts(engine::Element& root, const std::filesystem::path& scenes,
                                 std::map<std::string, engine::LayoutLoader>& pageLayouts) {
  pageLayouts = AttachPageLayouts(root, scenes);
  return root;
}

}  // namespace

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
      layoutFile(engine::LayoutLoader::FromFile((options.dataDir / "scenes" / "MainScene.json").string())),
      rootElement(layoutFile.BuildRoot()),
      root(*rootElement),
      layout(MainLayout::Find(WithPageLayouts(root, options.dataDir / "scenes", pageLayouts))),
      pointer(root, input),
      focus(root, pointer, input),
      logoTypewriter(scheduler, *layout.logo, 12.0f),
      infoTypewriter(scheduler, *layout.infoText, 90.0f),
      statsController(*store, analytics, localisation, gameServices, log),
      experienceController(statsController, analytics),
      items(ItemCatalogue::Load(options.dataDir / "items.json"), Items::Engine{dataFolder, log, random, *clock},
            statsController, gameServices),
      monsters(random, options.dataDir / "monsters.json"),
      gameManager(GameManager::Engine{frameLoop, scheduler, *clock, *store, dataFolder, log, input, *musicPlayer_},
                  statsController, experienceController),
      menuController(layout.popups,
                     MenuController::Overlays{layout.autoGUI, layout.bsMiniGame, layout.exitDialog, &logoTypewriter},
                     tweener, input, analytics, gameServices),
      fightController(
          statsController, experienceController, monsters, random, analytics, localisation, gameManager, menuController,
          FightController::Elements{&root.Get<engine::Label>("Pages/FightGUI/Content/Fight/Versus"),
                                    &root.Get<engine::Label>("Pages/FightGUI/Content/Fight/Log/Content/BattleLog"),
                                    &root.Get<engine::Label>("Pages/FightGUI/Content/Fight/Result/Summary"),
                                    &root.Find("Pages/FightGUI/Content/Fight/Result"),
                                    &root.Get<engine::Button>("Pages/FightGUI/Content/Fight/Auto")}),
      shamanController(statsController, menuController, gameManager, analytics, localisation,
                       *layout.pages.at("shaman").element,
                       root.Get<engine::Label>("Pages/ShamanGUI/Content/Shaman/GoldButton/Text"),
                       root.Get<engine::Label>("Pages/ShamanGUI/Content/Shaman/EnergyButton/Text")),
      embers(AddEmbersBehind(root.Find("Overlays/AutoGUI/Auto/Banner"))),
      autoFightController(
          scheduler, menuController, fightController, statsController, shamanController, monsters, analytics,
          localisation,
          AutoFightController::Elements{&root.Get<engine::Button>("Pages/FightGUI/Content/Fight/Auto"), layout.autoGUI,
                                        &root.Get<engine::Label>("Overlays/AutoGUI/Auto/Banner/Text"), &embers}),
      monsterList(root.Find("Pages/MonstersGUI/Content/Monsters/List"), scheduler, pageLayouts.at("MonstersGUI"),
                  monsters, fightController),
      taskController(
          TaskController::Services{statsController, experienceController, fightController, items, monsters,
                                   menuController, localisation, analytics, random, gameServices},
          TaskController::Elements{&root.Get<engine::Label>("Pages/QuestsGUI/Content/Quests/Task/Info"),
                                   &root.Get<engine::Button>("Pages/QuestsGUI/Content/Quests/Fight"),
                                   &root.Get<engine::Label>("Pages/QuestsGUI/Content/Quests/Task/Completed"),
                                   &root.Get<engine::Image>("Pages/QuestsGUI/Content/Quests/Task/Preview/Item"),
                                   &root.Get<engine::Label>("Pages/QuestsGUI/Content/Quests/Task/Preview/Level"),
                                   &root.Get<engine::Button>("Pages/QuestsGUI/Content/Quests/Complete"),
                                   &root.Get<engine::Button>("Pages/QuestsGUI/Content/Quests/NewTask")}),
      ruinsController(RuinsController::Services{gameManager, menuController, statsController, taskController, items,
                                                random, analytics, localisation},
                      *layout.pages.at("quests").element,
                      root.Get<engine::Button>("Pages/QuestsGUI/Content/Quests/Ruins/Explore")),
      settingsController(*store, *musicPlayer_, analytics),
      settingsMenu(settingsController, *layout.pages.at("settings").element, *layout.soundToggle),
      languageDropdown(localisation, *layout.languageDropdown),
      cameraController(options.screenWidth, options.screenHeight),
      infoController(statsController, experienceController, localisation, *layout.pages.at("info").element,
                     infoTypewriter),
      localisedTexts(localisation, root),
      itemPages({statsController, items, gameManager, menuController, localisation, analytics, random, scheduler, root,
                 pageLayouts}),
      saveBackups(*store, dynamic_cast<engine::SqlitePreferenceStore*>(store.get()), dataFolder, *clock, log,
                  {Items::InventoryFile, Items::EquippedInventoryFile}),
      saveRecovery(
          SaveRecovery::Services{saveBackups, items, statsController, gameManager, menuController, localisation,
                                 scheduler, log, root.Get<engine::Label>("Popups/DialogPopup/Panel/Close/Text")},
          StoreSetAside(*store)),
      onlineServices(*this, options.cloudDir) {
  Progress(options_, 0.2f);
  virtualClock_ = dynamic_cast<engine::VirtualClock*>(clock.get());
  // The dispatch sites: each input event, each hook call and each timed call is one transaction.
  scheduler.SetStore(store.get());
  frameLoop.SetStore(store.get());
  pointer.SetStore(store.get());
  focus.SetStore(store.get());
  store->AddRollbackListener([this] { items.ReloadAfterRollback(); });
  // An action's events are logged once it is saved; one that could not be saved is undone, logs
  // nothing, and is told, and the game goes on.
  store->AddEndListener([this](bool kept) { kept ? analytics.Release() : analytics.Drop(); });
  store->SetCommitFailureHandler(
      [this](const engine::StorageError& error) { saveRecovery.CommitFailed(error.what()); });
  analytics.AddSink(eventLog);
  analytics.AddSink(recordedEvents);
  localisation.Load(options.dataDir / "lang");
  Progress(options_, 0.5f);
  menuController.SetLinks(LoadLinks(options.dataDir / "links.json"));
  gameManager.SetAudioClips(LoadPlaylist(options.dataDir / "music"));

  for (const MainLayout::PageInfo& info : MainLayout::kPages) {
    const MainLayout::Page& page = layout.pages.at(info.menu);
    auto controller = std::make_unique<CurrentMenuController>(gameManager, menuController, localisation, *page.element,
                                                              page.bars, page.back, info.backMenu);
    menuController.AddPage(info.menu, *page.element, controller.get());
    pageControllers[info.menu] = std::move(controller);
  }
  statsController.Wire(menuController, *layout.healTypeGold, *layout.healTypeEnergy, *layout.healInput);
  experienceController.Wire(gameManager);
  gameManager.Wire(menuController, localisation);
  gameManager.SetHooks(GameManager::Hooks{
      .loadInventories =
          [this] {
            items.LoadInventory();
            items.LoadEquippedInventory();
            saveRecovery.AfterLoad();
          },
      .initSound = [this] { settingsController.InitSound(); },
      .signInGameServices = [this](bool silent) { onlineServices.signIn.SignInGameServices(silent); },
      .checkServiceDependencies =
          [this] {
            if (options_.checkServiceDependencies) onlineServices.startup.CheckServiceDependencies();
          },
  });
  fightController.SetHooks(FightController::Hooks{
      .startAutoFight = [this](int32_t id) { autoFightController.StartFight(id); },
  });
  menuController.SetHooks(MenuController::Hooks{
      .stopAutoFight = [this] { autoFightController.StopFight(); },
      .refreshGameServicesButton = [this] { onlineServices.signIn.RefreshGameServicesButton(); },
      .openUrl = options.openUrl,
      .linkNotOpened =
          [this](const std::string& url) {
            menuController.ShowInfoPopup(localisation.Format("LINK_NOT_OPENED", {url}));
          },
      .closeServicePage = [this] { return onlineServices.pages.BackPressed(); },
      .dialogClosed = [this] { saveRecovery.DialogClosed(); },
  });
  focus.SetLayers([this] {
    // Later children are drawn on top, so they come first.
    std::vector<engine::Element*> layers;
    for (const char* group : {"Popups", "Overlays"}) {
      const auto& children = root.Find(group).Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->ActiveSelf()) layers.push_back(it->get());
      }
    }
    layers.push_back(menuController.PageElement(menuController.CurrentMenu()));
    return layers;
  });
  monsterList.Spacing = {0.0f, 16.0f};
  taskController.SetGameServices(onlineServices.client);
  battleLog_ = &root.Get<engine::Label>("Pages/FightGUI/Content/Fight/Log/Content/BattleLog");
  WireActions();
  localisedTexts.Apply();
  Progress(options_, 0.8f);

  // Hook order is the start-up order: the game manager first, pages after it, movement last.
  frameLoop.Add(gameManager);
  frameLoop.Add(statsController);
  frameLoop.Add(experienceController);
  frameLoop.Add(menuController);
  for (const MainLayout::PageInfo& info : MainLayout::kPages) frameLoop.Add(*pageControllers.at(info.menu));
  frameLoop.Add(shamanController);
  frameLoop.Add(monsterList);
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
  Progress(options_, 0.9f);
}

void MainScene::WireActions() {
  const std::string fight = "Pages/FightGUI/Content/Fight/";
  root.Get<engine::Button>(fight + "Again").AddListener([this] {
    if (fightController.CurrentMonsterId() >= 0) fightController.StartBattle(fightController.CurrentMonsterId());
  });
  root.Get<engine::Button>(fight + "AutoSettings/HealType").AddListener([this] {
    statsController.ToggleHealType(!statsController.GetHealType());
  });
  layout.healInput->onValueChanged.push_back(
      [this](const std::string& text) { statsController.ChangeAutoHealValue(text); });
  root.Get<engine::Button>("Overlays/AutoGUI/Auto/Banner/Stop").AddListener([this] {
    autoFightController.StopFight();
  });
  root.Get<engine::Button>("Pages/ShamanGUI/Content/Shaman/GoldButton").AddListener([this] {
    shamanController.RecoverForGold();
  });
  root.Get<engine::Button>("Pages/ShamanGUI/Content/Shaman/EnergyButton").AddListener([this] {
    shamanController.RecoverForEnergy();
  });

  auto button = [this](const std::string& path) -> engine::Button& { return root.Get<engine::Button>(path); };
  auto go = [this](const char* menu) { return [this, menu] { menuController.GoToMenu(menu); }; };

  const std::pair<const char*, const char*> startButtons[] = {
      {"Monsters", "monsters"}, {"Quests", "quests"},         {"Equipment", "eq"},
      {"Shop", "shop"},         {"Blacksmith", "blacksmith"}, {"Shaman", "shaman"},
      {"Character", "info"},    {"Settings", "settings"},     {"Exit", "exit"}};
  for (const auto& [name, menu] : startButtons)
    button(std::string("Pages/StartMenuGUI/Menu/") + name).AddListener(go(menu));

  button("Overlays/ExitDialog/Yes").AddListener([this] { gameManager.ExitGame(); });
  button("Overlays/ExitDialog/No").AddListener([this] { menuController.CancelExitDialog(); });
  button("Popups/InfoPopup/Panel/Close").AddListener([this] { menuController.HideInfoPopup(); });
  button("Popups/DialogPopup/Panel/Close").AddListener([this] { menuController.HideDialogPopup(); });
  button("Popups/TOSPopup/Panel/Accept").AddListener([this] { gameManager.AcceptTOS(); });
  button("Popups/TOSPopup/Panel/Terms").AddListener([this] { menuController.OpenTOS(); });
  button("Popups/TOSPopup/Panel/Privacy").AddListener([this] { menuController.OpenPP(); });

  const std::string settings = "Pages/SettingsGUI/Content/";
  button(settings + "Discord").AddListener([this] { menuController.OpenDiscord(); });
  button(settings + "RateGame").AddListener([this] { menuController.OpenAppInPlayStore(); });
  button(settings + "MoreGames").AddListener([this] { menuController.OpenDevPlayStore(); });
  button(settings + "OnlineGame").AddListener([this] { menuController.OpenGalvine(); });
  button(settings + "Terms").AddListener([this] { menuController.OpenTOS(); });
  button(settings + "Privacy").AddListener([this] { menuController.OpenPP(); });
  button(settings + "Controls").AddListener([this] {
    menuController.ShowInfoPopup(localisation.Get("CONTROLS_TEXT"));
  });
  // Wiping the save asks first, through the dialog: its button always carries the latest action.
  button(settings + "Reset").AddListener([this] {
    engine::Button& confirm = *layout.popups.DialogPopupBtn;
    confirm.RemoveAllListeners();
    confirm.AddListener([this] {
      gameManager.ResetAll();
      menuController.HideDialogPopup();
      menuController.ShowInfoPopup(localisation.Get("RESET_DONE"));
    });
    menuController.ShowDialogPopup(localisation.Get("RESET_CONFIRM"), localisation.Get("YES"),
                                   {.danger = true, .picture = {}});
  });
}

// The log of a long battle is taller than its window: the scroll area's content grows with the text
// (one line per strike, more where a long one wraps, at the label's line height) and starts at the
// top, so the label never has to shrink its text to fit.
void MainScene::FitBattleLog() {
  auto& area = root.Get<engine::ScrollArea>("Pages/FightGUI/Content/Fight/Log");
  engine::Label& logLabel = *battleLog_;
  // Wrapping is reckoned generously, at 0.62 of the size per character (wider than the font's average).
  const float width = std::max(1.0f, area.sizeDelta.x + logLabel.sizeDelta.x);
  const float perLine = std::max(1.0f, std::floor(width * 0.9f / (logLabel.fontSize * 0.62f)));
  float lines = 0.0f;
  std::string_view rest = logLabel.Text();
  while (true) {
    const size_t end = rest.find('\n');
    const auto length = static_cast<float>(engine::VisibleLength(rest.substr(0, end)));
    lines += std::max(1.0f, std::ceil(length / perLine));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  float height = lines * logLabel.fontSize * 1.3f + 60.0f;
  area.content->sizeDelta.y = std::max(height, area.sizeDelta.y);
  area.content->anchoredPosition.y = 0.0f;
  area.velocity = {0.0f, 0.0f};
}

void MainScene::Load() {
  // Here, on the thread that runs the frames (the window builds the scene on another one).
  analytics.SetHold([this] { return store->InTransaction(); });
  frameLoop.Load();
  // Pages shown at load announce it before anything starts, so the display copy is filled first.
  root.AnnounceShownAtLoad();
}

void MainScene::Frame(double seconds) {
  if (!frameLoop.Paused() && !frameLoop.HasQuit()) {
    pointer.Tick(static_cast<float>(seconds));
    embers.Tick(static_cast<float>(seconds));
  }
  if (battleLog_->Revision() != battleLogRevision_) {
    battleLogRevision_ = battleLog_->Revision();
    FitBattleLog();
  }
  frameLoop.Step(seconds);
  focus.Update();
  input.EndFrame();
}

void MainScene::Run(double seconds) {
  auto frames = static_cast<long long>(std::llround(seconds / engine::FrameLoop::kFrameSeconds));
  for (long long i = 0; i < frames && !frameLoop.HasQuit(); ++i) Frame();
}

bool MainScene::NeedsFrames() const {
  return tweener.NeedsFrames() || logoTypewriter.Typing() || infoTypewriter.Typing() || embers.Busy();
}

}  // namespace vornak
