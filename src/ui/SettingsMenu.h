// Binds the settings page's sound toggle to the sound setting.
#pragma once

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Element;
class Toggle;
}  // namespace engine
class SettingsController;

class SettingsMenu : public engine::Component {
 public:
  SettingsMenu(SettingsController& settingsController, engine::Element& page, engine::Toggle& toggle);

 private:
  SettingsController& settingsController_;
  engine::Toggle& toggle_;
};

}  // namespace vornak
