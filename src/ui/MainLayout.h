// The main scene's pages and popups, and the elements that code looks up in them.
#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "ui/CurrentMenuController.h"
#include "ui/MenuController.h"

namespace vornak {

struct MainLayout {
  engine::Element* startPage = nullptr;
  CurrentMenuController::Bars startBars;
  engine::Element* autoPage = nullptr;
  engine::Element* healTypeGold = nullptr;
  engine::Element* healTypeEnergy = nullptr;
  engine::InputField* healInput = nullptr;
  MenuController::Popups popups;

  // Builds the tree under `root`: pages shown as at start, popups hidden.
  static MainLayout Build(engine::Element& root);
};

}  // namespace vornak
