// The blacksmith's rescue game after a failed upgrade: a bar rises and falls on its own, and the
// player must stop it above a line whose height grows with the item's level. The failed item is
// held here, in neither list, until the stop button decides its fate.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "items/Items.h"

namespace vornak {

namespace engine {
class Element;
class Image;
class Label;
class Slider;
}  // namespace engine
class BackpackController;
class EquippedController;
class MenuController;

class BlacksmithMiniGame : public engine::Component {
 public:
  struct Parts {
    engine::Element& panel;                // the overlay shown while the game runs
    engine::Slider& slider;                // its value is what the stop button reads
    engine::Element& line;                 // the target, placed in the slider's own space
    engine::Element* fill = nullptr;       // drawn as high as the slider's value
    engine::Image* itemPicture = nullptr;  // the item at stake
    engine::Label* itemName = nullptr;
  };

  // Height over the slider's centre, in its local units, that stands for level 100.
  static constexpr float maxY = 360.0f;
  // One rise from empty to full takes this long; the fall as long again.
  static constexpr double sweepSeconds = 0.8;

  BlacksmithMiniGame(Parts parts, MenuController& menuController, engine::Scheduler& scheduler);
  ~BlacksmithMiniGame() override;
  BlacksmithMiniGame(const BlacksmithMiniGame&) = delete;
  BlacksmithMiniGame& operator=(const BlacksmithMiniGame&) = delete;

  // Shows the game for the item that was at `index` of its list; the result goes to whichever of
  // the two screens is given.
  void StartMiniGame(int32_t index, int32_t level, std::shared_ptr<Items::Item> item, BackpackController* backpack,
                     EquippedController* equipped);
  // The stop button: a value at or above the line wins.
  void CheckIsWin();

  bool Running() const { return currentItem_ != nullptr; }
  // The slider value that wins for an item of level percent × 100.
  static float WinThreshold(float percent);
  // The bar's height at `seconds` after the start: up from 0 to 1, down again, and so on.
  static float SweepValue(double seconds);

 private:
  engine::Routine Move();
  void ShowValue(float value);

  Parts parts_;
  MenuController& menuController_;
  engine::Scheduler& scheduler_;
  engine::TimerHandle motion_ = 0;
  int32_t itemIndex_ = 0;
  float percent_ = 0.0f;
  std::shared_ptr<Items::Item> currentItem_;
  BackpackController* backpackController_ = nullptr;
  EquippedController* equippedController_ = nullptr;
};

}  // namespace vornak
