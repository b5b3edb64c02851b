/*
 * Finds the widgets of the item pages by path under the scene root, builds the item controllers on
 * them and links those that work together. A missing or wrong widget ends construction with a
 * DataError, so a finished object has each part it asked for. Links to a controller already built
 * go through constructors; links that run both ways are made by Wire once both sides exist.
 * Register then hands the components to the frame loop, which must happen before the scene loads.
 */
#include "app/ItemPages.h"

#include <initializer_list>
#include <string>

#include "engine/DataError.h"
#include "engine/FrameLoop.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Slider.h"
#include "ui/MenuController.h"

namespace vornak {

namespace {

// A missing element and one of another type both leave typed null, since dynamic_cast of a null
// pointer gives null. The untyped pointer is kept so that the message can tell the two cases
// apart.
template <typename T>
T& Need(engine::Element& root, const std::string& path) {
  engine::Element* element = root.TryFind(path);
  auto* typed = dynamic_cast<T*>(element);
  if (!typed) {
    throw engine::DataError("the item pages need " +
                            std::string(element ? "a different kind of element at '" : "an element '") + path + "'");
  }
  return *typed;
}

// The shop and blacksmith pages draw their tiles from the equipment page's layout too, so a scene
// without that file cannot build them either. The result refers into the caller's map and is valid
// only as long as that entry.
const engine::LayoutLoader& TileLayout(const std::map<std::string, engine::LayoutLoader>& pageLayouts) {
  auto page = pageLayouts.find("EQGUI");
  if (page == pageLayouts.end()) throw engine::DataError("scenes/EQGUI.json: the equipment page's layout is missing");
  if (!page->second.HasTemplate(ItemSlot::TemplateName)) {
    throw engine::DataError(std::string("scenes/EQGUI.json: the template \"") + ItemSlot::TemplateName +
                            "\" is missing");
  }
  return page->second;
}

ItemServices Services(const ItemPages::Refs& refs) {
  return ItemServices{refs.menuController, refs.stats, refs.items, refs.localisation, refs.analytics};
}

// Joins a page and a path below it: ShopPage with "Offer/Scroll/Grid" gives
// "Pages/ShopGUI/Content/Shop/Offer/Scroll/Grid".
std::string At(const char* page, const char* path) { return std::string(page) + "/" + path; }

// The overlay comes from the menu controller, the widgets inside it from the scene root. The last
// three parts are pointers, but Need throws before it could return nothing, so none of them is
// null here.
BlacksmithMiniGame::Parts MiniGameParts(const ItemPages::Refs& refs) {
  engine::Element* overlay = refs.menuController.GetOverlays().BSMiniGame;
  if (!overlay) throw engine::DataError("the item pages need the mini-game overlay 'Overlays/BSMiniGame'");
  const std::string panel = ItemPages::MiniGamePanel;
  return BlacksmithMiniGame::Parts{*overlay,
                                   Need<engine::Slider>(refs.root, panel + "/Gauge/Slider"),
                                   Need<engine::Element>(refs.root, panel + "/Gauge/Slider/Line"),
                                   &Need<engine::Element>(refs.root, panel + "/Gauge/Slider/Fill"),
                                   &Need<engine::Image>(refs.root, panel + "/Item/Picture"),
                                   &Need<engine::Label>(refs.root, panel + "/Name")};
}

}  // namespace

// Members are built in the order the class declares them. Keep shopBackpack before shop and
// blacksmithMiniGame before blacksmith, because the later one takes the earlier one in its
// constructor.
ItemPages::ItemPages(Refs refs)
    : equipmentStats(refs.stats, refs.localisation,
                     Need<engine::Label>(refs.root, At(EquipmentPage, "Worn/Stats/Text"))),
      equipmentBackpack(Services(refs), TileLayout(refs.pageLayouts),
                        Need<engine::Element>(refs.root, At(EquipmentPage, "Backpack/Scroll/Grid")),
                        BackpackController::CurrentMenu::Backpack),
      equipmentSlots(Services(refs), TileLayout(refs.pageLayouts),
                     Need<engine::Element>(refs.root, At(EquipmentPage, "Worn/Slots")),
                     EquippedController::CurrentMenu::Backpack),
      shopBackpack(Services(refs), TileLayout(refs.pageLayouts),
                   Need<engine::Element>(refs.root, At(ShopPage, "Backpack/Scroll/Grid")),
                   BackpackController::CurrentMenu::Shop),
      shop(Services(refs), TileLayout(refs.pageLayouts),
           Need<engine::Element>(refs.root, At(ShopPage, "Offer/Scroll/Grid")), shopBackpack),
      blacksmithMiniGame(MiniGameParts(refs), refs.menuController, refs.scheduler),
      blacksmith(Services(refs), refs.random, blacksmithMiniGame),
      blacksmithBackpack(Services(refs), TileLayout(refs.pageLayouts),
                         Need<engine::Element>(refs.root, At(BlacksmithPage, "Backpack/Scroll/Grid")),
                         BackpackController::CurrentMenu::Blacksmith),
      blacksmithEquipped(Services(refs), TileLayout(refs.pageLayouts),
                         Need<engine::Element>(refs.root, At(BlacksmithPage, "Worn/Slots")),
                         EquippedController::CurrentMenu::Blacksmith) {
  // A null argument marks a partner the page does not have: the equipment page has no blacksmith,
  // and the blacksmith page no stats panel.
  equipmentBackpack.Wire(&equipmentStats, &equipmentSlots, nullptr);
  equipmentSlots.Wire(&equipmentBackpack, nullptr);
  blacksmithBackpack.Wire(nullptr, &blacksmithEquipped, &blacksmith);
  blacksmithEquipped.Wire(&blacksmithBackpack, &blacksmith);
  blacksmith.Wire(blacksmithBackpack, blacksmithEquipped);
  // The listener keeps this object's address, which holds because the class cannot be copied or
  // moved. The button belongs to the scene, so it must not be pressed after this object is gone.
  Need<engine::Button>(refs.root, std::string(MiniGamePanel) + "/Stop").AddListener([this] {
    blacksmithMiniGame.CheckIsWin();
  });
}

void ItemPages::Register(engine::FrameLoop& frameLoop) {
  for (engine::Component* component : std::initializer_list<engine::Component*>{
           &equipmentStats, &equipmentBackpack, &equipmentSlots, &shopBackpack, &shop, &blacksmithMiniGame, &blacksmith,
           &blacksmithBackpack, &blacksmithEquipped}) {
    frameLoop.Add(*component);
  }
}

}  // namespace vornak
