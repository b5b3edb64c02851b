// The quests page: the current task with its wanted item, and the ruins to explore. The task and
// ruins controllers draw into it and bind its buttons; this finds their parts.
#pragma once

#include "activities/TaskController.h"
#include "ui/Page.h"

namespace vornak {

class QuestsPage : public Page {
 public:
  explicit QuestsPage(const Refs& refs) : Page(PageId::Quests, refs) {}
  static TaskController::Elements TaskElements(engine::Element& root);
  static engine::Button& ExploreButton(engine::Element& root);
};

}  // namespace vornak
