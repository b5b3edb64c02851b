#include "ui/SettingsMenu.h"

#include "engine/widgets/Toggle.h"
#include "ui/SettingsController.h"

namespace vornak {

SettingsMenu::SettingsMenu(SettingsController& settingsController, engine::Element& page, engine::Toggle& toggle)
    : settingsController_(settingsController), toggle_(toggle) {
  // The toggle's change is the sound switch, as the page binds it.
  toggle_.onValueChanged.push_back([this](bool on) { settingsController_.ToggleSound(on); });
  // Showing the page is not the player switching: no change event, no second store write.
  page.onEnable.push_back([this] { toggle_.SetIsOnWithoutNotify(settingsController_.GetSoundStatus()); });
}

}  // namespace vornak
