// Builds and owns the online services and wires them into the main scene: our game-services
// platform and its pages, sign-in, reports, cloud save, and the outside services' start-up.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/widgets/LayoutLoader.h"
#include "online/AppServicesPlatform.h"
#include "online/AppServicesStartup.h"
#include "online/CloudSave.h"
#include "online/GameServicesSignIn.h"
#include "online/InitializeServices.h"
#include "online/LocalGameServices.h"
#include "online/PushMessaging.h"
#include "online/ServicePages.h"

namespace vornak {

class MainScene;

class OnlineServices {
 public:
  static constexpr const char* OverlayLayout = "ServiceOverlay.json";
  static constexpr const char* SettingsButtons = "Pages/SettingsGUI/Content/";

  // Built after the scene's components; the cloud folder holds the profiles (an empty path: the
  // default folder of LocalGameServices).
  OnlineServices(MainScene& scene, const std::filesystem::path& cloudFolder);
  // The dependency answer runs on a worker and calls into the members: it must end first.
  ~OnlineServices() { appServices.WaitForChecks(); }
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  LocalGameServices client;
  CloudSave cloudSave;
  GameServicesSignIn signIn;
  AppServicesPlatform appServices;
  PushMessaging messaging;
  AppServicesStartup startup;
  InitializeServices initializeServices;

 private:
  engine::LayoutLoader overlayLayout_;
  engine::Element& overlay_;

 public:
  ServicePages pages;

 private:
  void BindSettingsButtons(MainScene& scene);
};

}  // namespace vornak
