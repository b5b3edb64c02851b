/*
 * Looks up the quests page's widgets by path and hands them over as pointers or references. It
 * keeps no state and adds no listeners.
 */
#include "app/pages/QuestsPage.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"

namespace vornak {

TaskController::Elements QuestsPage::TaskElements(engine::Element& root) {
  // The widget type appears only in the return value, so it can't be deduced from the path and
  // each call has to name it through operator().
  auto part = [&root]<typename T>(const char* path) { return &FindIn<T>(root, PageId::Quests, path); };
  // The values are matched to the struct's fields by position, so their order here must follow the
  // declaration in TaskController.
  return TaskController::Elements{part.operator()<engine::Label>("Content/Quests/Task/Info"),
                                  part.operator()<engine::Button>("Content/Quests/Fight"),
                                  part.operator()<engine::Label>("Content/Quests/Task/Completed"),
                                  part.operator()<engine::Image>("Content/Quests/Task/Preview/Item"),
                                  part.operator()<engine::Label>("Content/Quests/Task/Preview/Level"),
                                  part.operator()<engine::Button>("Content/Quests/Complete"),
                                  part.operator()<engine::Button>("Content/Quests/NewTask")};
}

engine::Button& QuestsPage::ExploreButton(engine::Element& root) {
  return FindIn<engine::Button>(root, PageId::Quests, "Content/Quests/Ruins/Explore");
}

}  // namespace vornak
