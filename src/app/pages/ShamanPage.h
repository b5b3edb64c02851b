// The shaman's page: healing for gold or for energy, with the prices on the buttons.
#pragma once

#include "ui/Page.h"

namespace vornak {

namespace engine {
class Label;
}  // namespace engine
class ShamanController;

class ShamanPage : public Page {
 public:
  ShamanPage(const Refs& refs, ShamanController& shaman);
  static engine::Label& GoldText(engine::Element& root);
  static engine::Label& EnergyText(engine::Element& root);
};

}  // namespace vornak
