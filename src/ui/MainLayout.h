// The main scene's overlays and popups as the layout file builds them, found by path (a missing one
// stops the game with its path named). Each page finds its own parts (ui/Page).
#pragma once

#include <string>

#include "engine/DataError.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/Label.h"
#include "ui/MenuController.h"

namespace vornak {

struct MainLayout {
  MenuController::Popups popups;
  engine::Element* autoGUI = nullptr;
  engine::Element* blacksmithMiniGame = nullptr;
  engine::Element* exitDialog = nullptr;

  // Finds everything under `root`; throws DataError naming the first path that is missing.
  static MainLayout Find(engine::Element& root);

  // The element of kind T at `path`; throws DataError naming the path when it is missing or of
  // another kind.
  template <typename T>
  static T* Need(engine::Element& root, const std::string& path) {
    engine::Element* element = root.TryFind(path);
    auto* typed = dynamic_cast<T*>(element);
    if (!typed) {
      throw engine::DataError("scenes/MainScene.json: the game needs " +
                              std::string(element ? "a different kind at '" : "an element '") + path + "'");
    }
    return typed;
  }
};

}  // namespace vornak
