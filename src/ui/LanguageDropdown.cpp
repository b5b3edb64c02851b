#include "ui/LanguageDropdown.h"

#include <algorithm>

#include "engine/widgets/Dropdown.h"
#include "services/Localisation.h"

namespace vornak {

LanguageDropdown::LanguageDropdown(Localisation& localisation, engine::Dropdown& dropdown)
    : localisation_(localisation), dropdown_(dropdown) {
  dropdown_.SetOptions(Localisation::LanguageNames());
}

void LanguageDropdown::Start() {
  ShowCurrent();
  dropdown_.onValueChanged.push_back([this](int) { DropdownValueChanged(dropdown_); });
  // The caption follows a language chosen anywhere else too.
  localisation_.languageChanged.Connect([this] { ShowCurrent(); });
}

void LanguageDropdown::ShowCurrent() {
  std::string current = localisation_.GetCurrentLanguage();
  const auto& names = Localisation::LanguageNames();
  auto found = std::find(names.begin(), names.end(), current);
  dropdown_.SetValueWithoutNotify(found == names.end() ? 0 : static_cast<int>(found - names.begin()));
  // The caption shows the service's own name for the language, even one the list does not have.
  dropdown_.SetCaptionText(current);
}

void LanguageDropdown::DropdownValueChanged(engine::Dropdown& change) {
  localisation_.SetCurrentLanguage(change.CaptionText());
}

}  // namespace vornak
