#include "ui/MainLayout.h"

#include "engine/DataError.h"
#include "engine/widgets/Image.h"

namespace vornak {

const MainLayout::PageInfo MainLayout::kPages[10] = {
    {"start", "Pages/StartMenuGUI", "start"},
    {"monsters", "Pages/MonstersGUI", "start"},
    {"fight", "Pages/FightGUI", "monsters"},
    {"quests", "Pages/QuestsGUI", "start"},
    {"eq", "Pages/EQGUI", "start"},
    {"shop", "Pages/ShopGUI", "start"},
    {"blacksmith", "Pages/BlacksmithGUI", "start"},
    {"settings", "Pages/SettingsGUI", "start"},
    {"shaman", "Pages/ShamanGUI", "back"},
    {"info", "Pages/InfoGUI", "start"},
};

namespace {

template <typename T>
T* Need(engine::Element& root, const std::string& path) {
  engine::Element* element = root.TryFind(path);
  auto* typed = dynamic_cast<T*>(element);
  if (!typed) {
    throw engine::DataError("scenes/MainScene.json: the game needs " +
                            std::string(element ? "a different kind at '" : "an element '") + path + "'");
  }
  return typed;
}

CurrentMenuController::Bars FindBars(engine::Element& root, const std::string& status) {
  CurrentMenuController::Bars bars;
  bars.levelText = Need<engine::Label>(root, status + "/LevelText");
  bars.levelSlider = Need<engine::Slider>(root, status + "/LevelSlider");
  bars.hpText = Need<engine::Label>(root, status + "/HpText");
  bars.hpSlider = Need<engine::Slider>(root, status + "/HpSlider");
  bars.energyText = Need<engine::Label>(root, status + "/EnergyText");
  bars.energySlider = Need<engine::Slider>(root, status + "/EnergySlider");
  bars.goldText = Need<engine::Label>(root, status + "/GoldText");
  return bars;
}

}  // namespace

MainLayout MainLayout::Find(engine::Element& root) {
  MainLayout layout;
  for (const PageInfo& info : kPages) {
    Page page;
    page.element = Need<engine::Element>(root, info.path);
    std::string start = info.path;
    bool isStart = std::string(info.menu) == "start";
    page.bars = FindBars(root, start + (isStart ? "/Status" : "/Header/Status"));
    if (!isStart) page.back = Need<engine::Button>(root, start + "/Back");
    layout.pages[info.menu] = page;
  }
  layout.logo = Need<engine::Label>(root, "Pages/StartMenuGUI/Logo");
  layout.infoText = Need<engine::Label>(root, "Pages/InfoGUI/Content/Panel/InfoText");
  layout.soundToggle = Need<engine::Toggle>(root, "Pages/SettingsGUI/Content/SoundRow/SoundToggle");
  layout.languageDropdown = Need<engine::Dropdown>(root, "Pages/SettingsGUI/Content/LanguageRow/LanguageDropdown");
  layout.autoGUI = Need<engine::Element>(root, "Overlays/AutoGUI");
  const std::string autoSettings = "Pages/FightGUI/Content/Fight/AutoSettings/";
  layout.healTypeGold = Need<engine::Element>(root, autoSettings + "HealType/HealTypeGold");
  layout.healTypeEnergy = Need<engine::Element>(root, autoSettings + "HealType/HealTypeEnergy");
  layout.healInput = Need<engine::InputField>(root, autoSettings + "HealInput");
  layout.bsMiniGame = Need<engine::Element>(root, "Overlays/BSMiniGame");
  layout.exitDialog = Need<engine::Element>(root, "Overlays/ExitDialog");
  layout.popups.InfoPopup = Need<engine::Element>(root, "Popups/InfoPopup");
  layout.popups.InfoPopupText = Need<engine::Label>(root, "Popups/InfoPopup/Panel/Text");
  layout.popups.DialogPopup = Need<engine::Element>(root, "Popups/DialogPopup");
  layout.popups.DialogPopupText = Need<engine::Label>(root, "Popups/DialogPopup/Panel/Text");
  layout.popups.DialogPopupBtn = Need<engine::Button>(root, "Popups/DialogPopup/Panel/Button");
  layout.popups.DialogPopupBtnText = Need<engine::Label>(root, "Popups/DialogPopup/Panel/Button/Text");
  layout.popups.DialogPopupPicture = Need<engine::Element>(root, "Popups/DialogPopup/Panel/Picture");
  layout.popups.DialogPopupPictureImage = Need<engine::Image>(root, "Popups/DialogPopup/Panel/Picture/Item");
  layout.popups.blacksmithStatus = Need<engine::Element>(root, "Popups/BlacksmithStatus");
  layout.popups.blacksmithStatusText = Need<engine::Label>(root, "Popups/BlacksmithStatus/Text");
  layout.popups.TOSPopup = Need<engine::Element>(root, "Popups/TOSPopup");
  return layout;
}

}  // namespace vornak
