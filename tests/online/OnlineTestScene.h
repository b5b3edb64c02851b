// A headless scene with the online services built over it, their cloud folder in a temporary
// folder of its own, so several "installations" can share one cloud.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/OnlineServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "services/GameServicesClient.h"
#include "support/TestScene.h"

namespace vornak::test {

// Keeps every report in order, for checks of what a batch sends.
class OrderedReportRecorder final : public GameServicesClient {
 public:
  struct Report {
    std::string id;
    double value;
    bool score;
  };
  void ReportScore(std::string_view id, int64_t score) override {
    reports.push_back({std::string(id), static_cast<double>(score), true});
  }
  void ReportProgress(std::string_view id, double progress) override {
    reports.push_back({std::string(id), progress, false});
  }
  bool IsAuthenticated() const override { return true; }
  std::vector<double> ProgressOf(std::string_view id) const {
    std::vector<double> values;
    for (const Report& report : reports)
      if (!report.score && report.id == id) values.push_back(report.value);
    return values;
  }
  std::vector<Report> reports;
};

struct OnlineTestScene {
  // `cloud` is shared between installations; the save folder is each one's own.
  explicit OnlineTestScene(const std::filesystem::path& cloud) : scene(MakeScene(dir.path(), cloud)) {
    scene->log.SetKeepLines(true);
    online = &scene->onlineServices;
  }

  static std::unique_ptr<MainScene> MakeScene(const std::filesystem::path& save, const std::filesystem::path& cloud) {
    MainSceneOptions options = TestOptions(save);
    options.cloudDir = cloud;
    options.checkServiceDependencies = true;  // the start-up of the outside services is under test here
    return std::make_unique<MainScene>(options);
  }

  MainScene& operator*() { return *scene; }
  MainScene* operator->() { return scene.get(); }

  // Loaded and past the start-up routines (inventories at 1 s, the silent sign-in at 4 s).
  void Start(double seconds = 5.0) {
    scene->Load();
    scene->Run(seconds);
  }
  void Frames(int count = 2) {
    for (int i = 0; i < count; ++i) scene->Frame();
  }

  bool InfoShown() { return scene->menuController.GetPopups().InfoPopup->ActiveSelf(); }
  std::string InfoText() { return scene->menuController.GetPopups().InfoPopupText->Text(); }
  bool DialogShown() { return scene->menuController.GetPopups().DialogPopup->ActiveSelf(); }
  std::string DialogText() { return scene->menuController.GetPopups().DialogPopupText->Text(); }
  void HidePopups() {
    scene->menuController.HideInfoPopup();
    scene->menuController.HideDialogPopup();
  }

  // Picks the profile on the sign-in page, or creates it there, as the player would.
  void SignInAs(const std::string& name) {
    online->signIn.SignInGameServices(false);
    engine::Element& page = scene->root.Find("Popups/ServiceOverlay/SignIn");
    for (const auto& row : page.Find("Profiles/Rows").Children()) {
      if (row->Get<engine::Label>("Name").Text() == name) {
        dynamic_cast<engine::Button&>(*row).Click();
        Frames(10);
        return;
      }
    }
    page.Get<engine::InputField>("NewName").SetText(name);
    page.Get<engine::Button>("Create").Click();
    Frames(10);
  }

  TempDir dir;
  std::unique_ptr<MainScene> scene;
  OnlineServices* online = nullptr;
};

}  // namespace vornak::test
