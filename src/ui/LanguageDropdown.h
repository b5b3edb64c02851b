// The language chooser of the settings page: the eight languages in order; choosing one hands its
// name to the localisation service.
#pragma once

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Dropdown;
}
class Localisation;

class LanguageDropdown : public engine::Component {
 public:
  LanguageDropdown(Localisation& localisation, engine::Dropdown& dropdown);
  void Start() override;
  void DropdownValueChanged(engine::Dropdown& change);

 private:
  void ShowCurrent();
  Localisation& localisation_;
  engine::Dropdown& dropdown_;
};

}  // namespace vornak
