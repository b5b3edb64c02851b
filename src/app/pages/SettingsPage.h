// The settings page: sound and language, the outside links, the list of controls, and wiping the
// save after a question.
// The game-services buttons on it belong to the online services, which bind them.
#pragma once

#include <functional>

#include "ui/Page.h"

namespace vornak {

namespace engine {
class Dropdown;
class Toggle;
}  // namespace engine
class MenuController;

class SettingsPage : public Page {
 public:
  // `reset` wipes the save; `refreshServicesButton` redraws the sign-in button as the page opens.
  SettingsPage(const Refs& refs, std::function<void()> reset);
  void SetRefreshServicesButton(std::function<void()> refresh) { refreshServicesButton_ = std::move(refresh); }

  static engine::Toggle& SoundToggle(engine::Element& root);
  static engine::Dropdown& LanguageDropdown(engine::Element& root);

  void Shown() override;

 private:
  std::function<void()> refreshServicesButton_;
};

}  // namespace vornak
