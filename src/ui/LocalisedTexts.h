// Fills every label that names a phrase in the layout with its text in the current language, at
// start and again whenever the language changes.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Element;
}
class Localisation;

class LocalisedTexts : public engine::Component {
 public:
  LocalisedTexts(Localisation& localisation, engine::Element& root);
  void Apply();

  // Also redrawn when the language changes (texts the game composes itself).
  std::vector<std::function<void()>> onRedraw;

 private:
  Localisation& localisation_;
  engine::Element& root_;
};

}  // namespace vornak
