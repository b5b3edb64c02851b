/*
 * Wires the fight page's controls to the fight controller and the stats store, and sizes the
 * battle log to its text. Presses and typing only write to the store; the store's changed signal
 * then redraws the heal type and logs the analytics event, so a change made elsewhere is treated
 * the same way. Start copies the stored settings into the widgets once. FitBattleLog is apart from
 * this: it compares the label's revision with the last one it measured and does its work only when
 * they differ.
 */
#include "app/pages/FightPage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/RichText.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "services/Analytics.h"
#include "state/StatsController.h"

namespace vornak {

namespace {
constexpr const char* kFight = "Content/Fight/";
std::string At(const char* path) { return std::string(kFight) + path; }
}  // namespace

// Static because the fight controller takes these elements in its constructor, while the page's
// own constructor already needs a finished fight controller.
FightController::Elements FightPage::BattleElements(engine::Element& root) {
  return FightController::Elements{&FindIn<engine::Label>(root, PageId::Fight, At("Versus")),
                                   &FindIn<engine::Label>(root, PageId::Fight, At("Log/Content/BattleLog")),
                                   &FindIn<engine::Label>(root, PageId::Fight, At("Result/Summary")),
                                   &FindIn<engine::Element>(root, PageId::Fight, At("Result")), &AutoButton(root)};
}

engine::Button& FightPage::AutoButton(engine::Element& root) {
  return FindIn<engine::Button>(root, PageId::Fight, At("Auto"));
}

FightPage::FightPage(const Refs& refs, FightController& fightController, StatsController& stats, Analytics& analytics)
    : Page(PageId::Fight, refs),
      healTypeGold(Part<engine::Element>(At("AutoSettings/HealType/HealTypeGold"))),
      healTypeEnergy(Part<engine::Element>(At("AutoSettings/HealType/HealTypeEnergy"))),
      healInput(Part<engine::InputField>(At("AutoSettings/HealInput"))),
      stats_(stats),
      battleLog_(Part<engine::Label>(At("Log/Content/BattleLog"))),
      logArea_(Part<engine::ScrollArea>(At("Log"))) {
  Part<engine::Button>(At("Again")).AddListener([&fightController] {
    // A negative id means there is no opponent to repeat. Energy and health are left to
    // StartBattle, which checks both before it enters the fight.
    if (fightController.CurrentMonsterId() >= 0) fightController.StartBattle(fightController.CurrentMonsterId());
  });
  Part<engine::Button>(At("AutoSettings/HealType")).AddListener([this] {
    stats_.ToggleHealType(!stats_.GetHealType());
  });
  healInput.onValueChanged.push_back([this](const std::string& text) { stats_.ChangeAutoHealValue(text); });
  // The settings' view and their events follow the store, whoever wrote it (the console too).
  stats_.changed.Connect([this, &analytics](const StatsController::Change& change) {
    if (change.field == PlayerField::HealWithEnergy) {
      const bool energy = stats_.GetHealType();
      ShowHealType(energy);
      analytics.LogEvent("toggle_heal_type", {{"type", std::string(energy ? "energy" : "gold")}});
    } else if (change.field == PlayerField::AutoHealPercent) {
      analytics.LogEvent("change_auto_heal_value", {{"value", int64_t{stats_.GetAutoHealValue()}}});
    }
  });
}

void FightPage::Start() {
  ShowHealType(stats_.GetHealType());
  // Setting the text without notifying keeps onValueChanged from writing the stored value straight
  // back.
  healInput.SetTextWithoutNotify(std::to_string(stats_.GetAutoHealValue()));
}

void FightPage::ShowHealType(bool energy) {
  healTypeEnergy.SetActive(energy);
  healTypeGold.SetActive(!energy);
}

void FightPage::FitBattleLog() {
  // Without this early return each call would send the log back to the top and stop the player's
  // scrolling.
  if (battleLog_.Revision() == battleLogRevision_) return;
  battleLogRevision_ = battleLog_.Revision();
  // One line per strike, more where a long one wraps: wrapping is reckoned generously, at 0.62 of
  // the size per character (wider than the font's average), so the label never has to shrink.
  const float width = std::max(1.0f, logArea_.sizeDelta.x + battleLog_.sizeDelta.x);
  // With a width of 500 and a font size of 20 this gives 450 / 12.4, so 36 characters a line. The
  // lower bounds of 1 keep the division below from meeting zero.
  const float perLine = std::max(1.0f, std::floor(width * 0.9f / (battleLog_.fontSize * 0.62f)));
  float lines = 0.0f;
  std::string_view rest = battleLog_.Text();
  while (true) {
    const size_t end = rest.find('\n');
    const auto length = static_cast<float>(engine::VisibleLength(rest.substr(0, end)));
    // An empty line still takes one row; 80 visible characters at 36 a line take three.
    lines += std::max(1.0f, std::ceil(length / perLine));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // Ten lines at size 20 come to 10 * 20 * 1.3 + 60 = 320. A short log still fills the window,
  // through the max below.
  float height = lines * battleLog_.fontSize * 1.3f + 60.0f;
  logArea_.content->sizeDelta.y = std::max(height, logArea_.sizeDelta.y);
  logArea_.content->anchoredPosition.y = 0.0f;
  logArea_.velocity = {0.0f, 0.0f};
}

}  // namespace vornak
