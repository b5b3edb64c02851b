/*
 * Passes presses on the two healing buttons to the shaman controller and finds the labels inside
 * those buttons. The page checks no price or balance itself. The label lookups are static and need
 * only a root, while the listeners keep a reference to the controller, which must outlive them.
 */
#include "app/pages/ShamanPage.h"

#include "activities/ShamanController.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

namespace vornak {

ShamanPage::ShamanPage(const Refs& refs, ShamanController& shaman) : Page(PageId::Shaman, refs) {
  Part<engine::Button>("Content/Shaman/GoldButton").AddListener([&shaman] { shaman.RecoverForGold(); });
  Part<engine::Button>("Content/Shaman/EnergyButton").AddListener([&shaman] { shaman.RecoverForEnergy(); });
}

engine::Label& ShamanPage::GoldText(engine::Element& root) {
  return FindIn<engine::Label>(root, PageId::Shaman, "Content/Shaman/GoldButton/Text");
}

engine::Label& ShamanPage::EnergyText(engine::Element& root) {
  return FindIn<engine::Label>(root, PageId::Shaman, "Content/Shaman/EnergyButton/Text");
}

}  // namespace vornak
