// The main scene's pages, overlays and popups as the layout file builds them, and the elements
// that code works with, found by path (a missing one stops the game with its path named).
#pragma once

#include <map>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "ui/CurrentMenuController.h"
#include "ui/MenuController.h"

namespace vornak {

struct MainLayout {
  struct PageInfo {
    const char* menu;  // the navigation name
    const char* path;  // under the scene root
    const char* backMenu;
  };
  // Every page, in the order the scene wires them.
  static const PageInfo kPages[10];

  struct Page {
    engine::Element* element = nullptr;
    CurrentMenuController::Bars bars;
    engine::Button* back = nullptr;
  };
  std::map<std::string, Page> pages;

  engine::Label* logo = nullptr;
  engine::Label* infoText = nullptr;
  engine::Toggle* soundToggle = nullptr;
  engine::Dropdown* languageDropdown = nullptr;
  engine::Element* healTypeGold = nullptr;
  engine::Element* healTypeEnergy = nullptr;
  engine::InputField* healInput = nullptr;
  MenuController::Popups popups;
  engine::Element* autoGUI = nullptr;
  engine::Element* bsMiniGame = nullptr;
  engine::Element* exitDialog = nullptr;

  // Finds everything under `root`; throws DataError naming the first path that is missing.
  static MainLayout Find(engine::Element& root);
};

}  // namespace vornak
