/*
 * Sets up the online services on top of an already built main scene and joins them through
 * callbacks. The client asks the overlay pages to show sign-in and lists, cloud save asks for
 * sign-in through a callback, and a restored cloud save refreshes the info display. Members are
 * constructed first, and the constructor body then makes the connections that construction order
 * does not allow.
 */
#include "app/OnlineServices.h"

#include "app/MainScene.h"
#include "engine/widgets/Button.h"

namespace vornak {

namespace {

std::filesystem::path CloudFolderOr(const std::filesystem::path& folder) {
  return folder.empty() ? LocalGameServices::DefaultFolder() : folder;
}

// The overlay goes under the popups but first among them, so a message or the restore dialog
// it leads to is drawn on top of it.
engine::Element& PlaceOverlay(engine::Element& root, const engine::LayoutLoader& layout) {
  engine::Element& popups = root.Find("Popups");
  engine::Element& overlay = popups.Adopt(layout.BuildRoot());
  overlay.SetSiblingIndex(0);
  return overlay;
}

}  // namespace

// The order of members in the header matters: cloudSave, signIn and appServices are built from the
// client, and pages needs the overlay already placed in the scene's tree.
OnlineServices::OnlineServices(MainScene& scene, const std::filesystem::path& cloudFolder)
    : client(scene.scheduler, scene.log, CloudFolderOr(cloudFolder)),
      cloudSave(CloudSave::Services{scene.statsController, scene.items, client, scene.menuController,
                                    scene.localisation, scene.scheduler}),
      signIn(client, scene.scheduler, scene.menuController, cloudSave, scene.achievementReporter),
      appServices(client.Folder()),
      messaging(scene.scheduler, scene.log, client),
      startup(appServices, messaging, scene.analytics, scene.log),
      initializeServices(scene.scheduler),
      overlayLayout_(engine::LayoutLoader::FromFile((scene.options().dataDir / "scenes" / OverlayLayout).string())),
      overlay_(PlaceOverlay(scene.root, overlayLayout_)),
      pages(overlay_, overlayLayout_, client, scene.localisation) {
  // The client exists before the pages do, so it gets callbacks that reach pages only when they
  // are called.
  client.SetSignInPrompt([this](ServicePages::SignInDone done) { pages.ShowSignIn(std::move(done)); });
  client.SetPages([this] { pages.ShowAchievements(); }, [this] { pages.ShowLeaderboards(); });
  // signIn takes cloudSave in its constructor, so the way back from cloudSave to signIn can only
  // be set here.
  cloudSave.SetSignIn([this](bool silent) { signIn.SignInGameServices(silent); });
  cloudSave.restored.Connect([&scene] { scene.infoController.UpdateInformation(); });
  scene.achievementReporter.SetGameServices(client);
  BindSettingsButtons(scene);
  messaging.Start();
  scene.frameLoop.Add(initializeServices);
}

// The settings page's buttons, when its layout has them.
void OnlineServices::BindSettingsButtons(MainScene& scene) {
  const std::string page = SettingsButtons;
  // Returns null, and drops the action, when the path leads to no Button. "CloudSave" is looked up
  // as Pages/SettingsGUI/Content/CloudSave.
  auto bind = [&scene, &page](const char* name, std::function<void()> action) -> engine::Element* {
    auto* button = dynamic_cast<engine::Button*>(scene.root.TryFind(page + name));
    if (button) button->AddListener(std::move(action));
    return button;
  };
  // False means not silent, since the player asked for this sign-in.
  engine::Element* login = bind("GameServicesLogin", [this] { signIn.SignInGameServices(false); });
  engine::Element* logout = bind("GameServicesLogout", [this] { signIn.GameServicesLogout(); });
  bind("Achievements", [this] { signIn.ShowAchievements(); });
  bind("Leaderboards", [this] { signIn.ShowLeaderboards(); });
  bind("CloudSave", [this] { cloudSave.SaveGameToCloud(true); });
  bind("CloudLoad", [this] { cloudSave.LoadGameFromCloud(true); });
  // The online version's link counts as an achievement of its own.
  bind("OnlineGame", [this, &scene] {
    scene.achievementReporter.ReportOnlineVersion();
    scene.menuController.OpenGalvine();
  });
  // Either pointer is null when the layout lacks that button.
  signIn.SetButtons(login, logout);
}

}  // namespace vornak
