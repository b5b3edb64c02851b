/*
 * Fills the character page's text from the stats and experience controllers each time the page is
 * enabled, through a handler registered at construction.
 */
#include "activities/InfoController.h"

#include "engine/widgets/Element.h"
#include "engine/widgets/Typewriter.h"
#include "game/NumberFormat.h"
#include "progression/ExperienceController.h"
#include "services/Localisation.h"
#include "state/StatsController.h"

namespace vornak {

InfoController::InfoController(StatsController& stats, ExperienceController& exp, Localisation& localisation,
                               engine::Element& page, engine::Typewriter& infoText)
    : stats_(stats), exp_(exp), localisation_(localisation), infoText_(infoText) {
  // The handler captures `this`, so the controller must still exist whenever the page is enabled.
  page.onEnable.push_back([this] { UpdateInformation(); });
}

void InfoController::UpdateInformation() {
  int32_t level = stats_.GetLevel();
  // The values are positional, so their order must match the placeholders of `INFO_MENU`; the
  // level goes in three times, first ungrouped.
  infoText_.SetText(localisation_.Format(
      "INFO_MENU", {int64_t{level}, FormatGrouped(stats_.GetExp()), FormatGrouped(exp_.GetNextLevelExperience()),
                    FormatGrouped(stats_.GetAttack()), FormatGrouped(stats_.GetDefence()), FormatGrouped(level),
                    FormatGrouped(level), FormatGrouped(stats_.GetFights()), FormatGrouped(stats_.GetRuinsDiscovered()),
                    FormatGrouped(exp_.GetTotalExperience()), FormatGrouped(stats_.GetTasksCompleted())}));
}

}  // namespace vornak
