// A page's status block (level, health, energy, gold) and its back button with the page it leads to.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Button;
class Element;
class Label;
class Slider;
}  // namespace engine
class GameManager;
class Localisation;
class MenuController;

class CurrentMenuController : public engine::Component {
 public:
  // The widgets belong to the page and are only pointed to. Either levelSlider is null and SetBars
  // does nothing, or all seven must be set, because the other six are used without a check.
  struct Bars {
    engine::Slider* levelSlider = nullptr;
    engine::Slider* hpSlider = nullptr;
    engine::Slider* energySlider = nullptr;
    engine::Label* levelText = nullptr;
    engine::Label* hpText = nullptr;
    engine::Label* energyText = nullptr;
    engine::Label* goldText = nullptr;
  };

  // The references are kept, so what they refer to must outlive this component. backGui may be
  // null for a page without a back button.
  CurrentMenuController(GameManager& gameManager, MenuController& menuController, Localisation& localisation,
                        engine::Element& page, Bars bars, engine::Button* backGui, std::string backMenu);

  void Start() override;
  void Back();
  // The sliders show current divided by maximum; a levelMax of 0 marks the top level and fills the
  // bar.
  void SetBars(int32_t level, int64_t levelCur, int64_t levelMax, int64_t hpCur, int64_t hpMax, int32_t energyCur,
               int32_t energyMax, int32_t energyReg, int64_t gold);

  engine::Element& Page() const { return page_; }
  const std::string& BackMenu() const { return backMenu; }

 private:
  GameManager& gameManager_;
  MenuController& menuController_;
  Localisation& localisation_;
  engine::Element& page_;
  Bars bars_;
  engine::Button* backGui_;
  std::string backMenu;
};

}  // namespace vornak
