#include "ui/MainLayout.h"

namespace vornak {

namespace {

CurrentMenuController::Bars AddStatusBlock(engine::Element& page) {
  auto& block = page.Add<engine::Element>("Status");
  CurrentMenuController::Bars bars;
  bars.levelText = &block.Add<engine::Label>("LevelText");
  bars.levelSlider = &block.Add<engine::Slider>("LevelSlider");
  bars.hpText = &block.Add<engine::Label>("HpText");
  bars.hpSlider = &block.Add<engine::Slider>("HpSlider");
  bars.energyText = &block.Add<engine::Label>("EnergyText");
  bars.energySlider = &block.Add<engine::Slider>("EnergySlider");
  bars.goldText = &block.Add<engine::Label>("GoldText");
  return bars;
}

}  // namespace

MainLayout MainLayout::Build(engine::Element& root) {
  MainLayout layout;
  auto& pages = root.Add<engine::Element>("Pages");
  layout.startPage = &pages.Add<engine::Element>("StartMenuGUI");
  layout.startBars = AddStatusBlock(*layout.startPage);

  layout.autoPage = &pages.Add<engine::Element>("AutoGUI");
  layout.healTypeGold = &layout.autoPage->Add<engine::Element>("HealTypeGold");
  layout.healTypeEnergy = &layout.autoPage->Add<engine::Element>("HealTypeEnergy");
  layout.healInput = &layout.autoPage->Add<engine::InputField>("HealInput");
  layout.autoPage->SetActive(false);

  auto& popups = root.Add<engine::Element>("Popups");
  auto& info = popups.Add<engine::Element>("InfoPopup");
  layout.popups.InfoPopup = &info;
  layout.popups.InfoPopupText = &info.Add<engine::Label>("Text");
  auto& dialog = popups.Add<engine::Element>("DialogPopup");
  layout.popups.DialogPopup = &dialog;
  layout.popups.DialogPopupText = &dialog.Add<engine::Label>("Text");
  layout.popups.DialogPopupBtn = &dialog.Add<engine::Button>("Button");
  layout.popups.DialogPopupBtnText = &layout.popups.DialogPopupBtn->Add<engine::Label>("Text");
  auto& status = popups.Add<engine::Element>("BlacksmithStatus");
  layout.popups.blacksmithStatus = &status;
  layout.popups.blacksmithStatusText = &status.Add<engine::Label>("Text");
  layout.popups.TOSPopup = &popups.Add<engine::Element>("TOSPopup");
  for (auto& popup : popups.Children()) popup->SetActive(false);
  return layout;
}

}  // namespace vornak
