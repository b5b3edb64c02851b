/*
 * Show keeps a copy of the value it last drew and compares the next one with it: equal values
 * return at once, and a difference in one number rewrites the whole block. A language change only
 * empties that copy, so the new words appear with the next Show and not before.
 */
#include "ui/StatusBar.h"

#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "game/NumberFormat.h"
#include "services/Localisation.h"
#include "ui/MainLayout.h"

namespace vornak {

StatusBar::Elements StatusBar::Find(engine::Element& root, const std::string& path) {
  Elements elements;
  // Show uses these pointers without checking them, so it counts on Need having thrown for a
  // missing part.
  elements.levelText = MainLayout::Need<engine::Label>(root, path + "/LevelText");
  elements.levelSlider = MainLayout::Need<engine::Slider>(root, path + "/LevelSlider");
  elements.hpText = MainLayout::Need<engine::Label>(root, path + "/HpText");
  elements.hpSlider = MainLayout::Need<engine::Slider>(root, path + "/HpSlider");
  elements.energyText = MainLayout::Need<engine::Label>(root, path + "/EnergyText");
  elements.energySlider = MainLayout::Need<engine::Slider>(root, path + "/EnergySlider");
  elements.goldText = MainLayout::Need<engine::Label>(root, path + "/GoldText");
  return elements;
}

StatusBar::StatusBar(Localisation& localisation, Elements elements) : localisation_(localisation), elements_(elements) {
  localisation_.languageChanged.Connect([this] { shown_.reset(); });
}

void StatusBar::Show(const PlayerBars& bars) {
  // An empty optional equals no value, so the first call and the first one after a language change
  // get past this line.
  if (shown_ == bars) return;
  shown_ = bars;
  Localisation& text = localisation_;
  elements_.levelText->SetText(text.FormatText(text.Get("LEVEL") + ": {0}", {int64_t{bars.level}}));
  // At the top level nothing more is needed: the bar shows full rather than a division by zero.
  elements_.levelSlider->SetValue(
      bars.levelNeeded == 0 ? 1.0f : static_cast<float>(bars.levelProgress) / static_cast<float>(bars.levelNeeded));
  elements_.hpText->SetText(
      text.FormatText("HP: {0}/{1} <sprite index=0>", {ChangeNumber(bars.hp), ChangeNumber(bars.maxHp)}));
  // Cast before dividing: 15 of 20 fills the bar to 0.75, where integer division would give 0.
  elements_.hpSlider->SetValue(static_cast<float>(bars.hp) / static_cast<float>(bars.maxHp));
  elements_.energyText->SetText(
      text.FormatText(text.Get("ENERGY") + ": {0}/{1} [{2}/s]",
                      {int64_t{bars.energy}, int64_t{bars.maxEnergy}, int64_t{bars.energyPerSecond}}));
  elements_.energySlider->SetValue(static_cast<float>(bars.energy) / static_cast<float>(bars.maxEnergy));
  elements_.goldText->SetText(text.FormatText(text.Get("GOLD") + ": {0}", {ChangeNumber(bars.gold)}));
}

}  // namespace vornak
