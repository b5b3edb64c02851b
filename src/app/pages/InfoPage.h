// The character page: the player's numbers in one text, typed out as the page opens.
#pragma once

#include "ui/Page.h"

namespace vornak {

namespace engine {
class Label;
}  // namespace engine

class InfoPage : public Page {
 public:
  explicit InfoPage(const Refs& refs) : Page(PageId::Info, refs) {}
  static engine::Label& InfoText(engine::Element& root);
};

}  // namespace vornak
