/*
 * Asks the game manager to refresh the stats at start and whenever the page is enabled, and draws
 * the status block from figures handed to SetBars, which reads no state of its own. The back
 * button, where there is one, leads to the menu named at construction.
 */
#include "ui/CurrentMenuController.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "game/GameManager.h"
#include "services/Localisation.h"
#include "ui/MenuController.h"

namespace vornak {

CurrentMenuController::CurrentMenuController(GameManager& gameManager, MenuController& menuController,
                                             Localisation& localisation, engine::Element& page, Bars bars,
                                             engine::Button* backGui, std::string backMenuName)
    : gameManager_(gameManager),
      menuController_(menuController),
      localisation_(localisation),
      page_(page),
      bars_(bars),
      backGui_(backGui),
      backMenu(std::move(backMenuName)) {
  // The callback captures this, so the controller has to live as long as the page can still be
  // enabled.
  page_.onEnable.push_back([this] { gameManager_.RefreshStats(); });
}

void CurrentMenuController::Start() {
  gameManager_.RefreshStats();
  if (backGui_) backGui_->AddListener([this] { Back(); });
}

void CurrentMenuController::Back() { menuController_.GoToMenu(backMenu, true, false); }

void CurrentMenuController::SetBars(int32_t level, int64_t levelCur, int64_t levelMax, int64_t hpCur, int64_t hpMax,
                                    int32_t energyCur, int32_t energyMax, int32_t energyReg, int64_t gold) {
  // The level slider stands for the whole block: without it the page has no bars to fill.
  if (!bars_.levelSlider) return;
  bars_.levelText->SetText(localisation_.FormatText(localisation_.Get("LEVEL") + ": {0}", {int64_t{level}}));
  // At the top level nothing more is needed: the bar shows full rather than a division by zero.
  bars_.levelSlider->SetValue(levelMax == 0 ? 1.0f : static_cast<float>(levelCur) / static_cast<float>(levelMax));
  bars_.hpText->SetText(localisation_.FormatText(
      "HP: {0}/{1} <sprite index=0>", {GameManager::ChangeNumber(hpCur), GameManager::ChangeNumber(hpMax)}));
  // Both sides are cast before dividing, because an integer division would show 0 for anything
  // below full: 50 of 200 has to give 0.25.
  bars_.hpSlider->SetValue(static_cast<float>(hpCur) / static_cast<float>(hpMax));
  bars_.energyText->SetText(localisation_.FormatText(
      localisation_.Get("ENERGY") + ": {0}/{1} [{2}/s]", {int64_t{energyCur}, int64_t{energyMax}, int64_t{energyReg}}));
  bars_.energySlider->SetValue(static_cast<float>(energyCur) / static_cast<float>(energyMax));
  bars_.goldText->SetText(
      localisation_.FormatText(localisation_.Get("GOLD") + ": {0}", {GameManager::ChangeNumber(gold)}));
}

}  // namespace vornak
