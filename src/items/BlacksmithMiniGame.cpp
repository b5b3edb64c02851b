#include "items/BlacksmithMiniGame.h"

#include <cmath>
#include <string>

#include "engine/widgets/Element.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "items/BackpackController.h"
#include "items/EquippedController.h"
#include "items/ItemCatalogue.h"
#include "ui/MenuController.h"

namespace vornak {

BlacksmithMiniGame::BlacksmithMiniGame(Parts parts, MenuController& menuController, engine::Scheduler& scheduler)
    : parts_(parts), menuController_(menuController), scheduler_(scheduler) {}

BlacksmithMiniGame::~BlacksmithMiniGame() { scheduler_.Cancel(motion_); }

float BlacksmithMiniGame::WinThreshold(float percent) {
  const float share = percent * 0.465f;
  return 0.5f + share;
}

float BlacksmithMiniGame::SweepValue(double seconds) {
  const double phase = std::fmod(seconds / sweepSeconds, 2.0);
  return static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
}

void BlacksmithMiniGame::StartMiniGame(int32_t index, int32_t level, std::shared_ptr<Items::Item> item,
                                       BackpackController* backpack, EquippedController* equipped) {
  // The offer's dialog would lie over the game and still carry the confirm action of an item that
  // is no longer in its list; the result opens whatever comes next.
  menuController_.HideDialogPopup();
  parts_.panel.SetActive(true);

  currentItem_ = std::move(item);
  itemIndex_ = index;
  backpackController_ = backpack;
  equippedController_ = backpack ? nullptr : equipped;
  percent_ = static_cast<float>(level) / 100.0f;
  parts_.line.anchoredPosition = {0.0f, percent_ * maxY};
  if (parts_.itemPicture) parts_.itemPicture->SetSprite(ItemCatalogue::SpritePath(currentItem_->sprite));
  if (parts_.itemName) parts_.itemName->SetText("<b>" + currentItem_->name + " +" + std::to_string(level) + "</b>");

  scheduler_.Cancel(motion_);
  ShowValue(0.0f);
  motion_ = scheduler_.StartRoutine(Move());
}

engine::Routine BlacksmithMiniGame::Move() {
  // Game time, frame by frame: a paused game holds the bar where it is.
  const double start = scheduler_.Time();
  for (;;) {
    co_await engine::WaitFrame{};
    ShowValue(SweepValue(scheduler_.Time() - start));
  }
}

void BlacksmithMiniGame::ShowValue(float value) {
  parts_.slider.SetValue(value);
  if (parts_.fill) parts_.fill->sizeDelta.y = value * parts_.slider.LayoutRect(engine::kCanvas).height;
}

void BlacksmithMiniGame::CheckIsWin() {
  // A second tap before the panel is gone must not hand the item over twice.
  if (!currentItem_) return;
  scheduler_.Cancel(motion_);
  motion_ = 0;
  const float value = parts_.slider.Value();
  const bool win = value >= WinThreshold(percent_);

  std::shared_ptr<Items::Item> item = std::move(currentItem_);
  currentItem_ = nullptr;
  BackpackController* backpack = backpackController_;
  EquippedController* equipped = equippedController_;
  backpackController_ = nullptr;
  equippedController_ = nullptr;
  if (backpack) backpack->MiniGameResult(win, itemIndex_, item);
  if (equipped) equipped->MiniGameResult(win, itemIndex_, item);
  parts_.panel.SetActive(false);
}

}  // namespace vornak
