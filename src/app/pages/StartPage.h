// The start page: the title typed in as the game opens and the menu that leads to every page.
#pragma once

#include "ui/Page.h"

namespace vornak {

namespace engine {
class Label;
}  // namespace engine

class StartPage : public Page {
 public:
  explicit StartPage(const Refs& refs);
  static engine::Label& Logo(engine::Element& root);
};

}  // namespace vornak
