// A page's status block: level, health, energy and gold with their bars, drawn from a PlayerBars
// value. It redraws only when a number differs from what it shows or the language has changed.
#pragma once

#include <optional>
#include <string>

#include "game/PlayerBars.h"

namespace vornak {

namespace engine {
class Element;
class Label;
class Slider;
}  // namespace engine
class Localisation;

class StatusBar {
 public:
  struct Elements {
    engine::Slider* levelSlider = nullptr;
    engine::Slider* hpSlider = nullptr;
    engine::Slider* energySlider = nullptr;
    engine::Label* levelText = nullptr;
    engine::Label* hpText = nullptr;
    engine::Label* energyText = nullptr;
    engine::Label* goldText = nullptr;
  };

  // The block at `path` under `root`; throws DataError naming the first part that is missing.
  static Elements Find(engine::Element& root, const std::string& path);

  // Listens to the language: it is kept by its page, which does not move.
  StatusBar(Localisation& localisation, Elements elements);
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  void Show(const PlayerBars& bars);
  const Elements& Parts() const { return elements_; }

 private:
  Localisation& localisation_;
  Elements elements_;
  std::optional<PlayerBars> shown_;  // empty: nothing drawn yet, or drawn in another language
};

}  // namespace vornak
