// The monster list page; the recycling list fills its rows.
#pragma once

#include "ui/Page.h"

namespace vornak {

class MonstersPage : public Page {
 public:
  explicit MonstersPage(const Refs& refs) : Page(PageId::Monsters, refs) {}
  static engine::Element& List(engine::Element& root) {
    return FindIn<engine::Element>(root, PageId::Monsters, "Content/Monsters/List");
  }
};

}  // namespace vornak
