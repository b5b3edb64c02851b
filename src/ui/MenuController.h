// The pages and the popups above them: which page is current, the status block of the current
// page, and the information, dialog, blacksmith-status and terms popups.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Button;
class Element;
class Label;
}  // namespace engine
class CurrentMenuController;

class MenuController : public engine::Component {
 public:
  struct Popups {
    engine::Element* InfoPopup = nullptr;
    engine::Label* InfoPopupText = nullptr;
    engine::Element* DialogPopup = nullptr;
    engine::Label* DialogPopupText = nullptr;
    engine::Button* DialogPopupBtn = nullptr;
    engine::Label* DialogPopupBtnText = nullptr;
    engine::Element* blacksmithStatus = nullptr;
    engine::Label* blacksmithStatusText = nullptr;
    engine::Element* TOSPopup = nullptr;
  };

  explicit MenuController(Popups popups) : popups_(popups) {}

  // A page by its navigation name, with its status block when it has one.
  void AddPage(const std::string& name, engine::Element& page, CurrentMenuController* controller);
  void Awake() override;

  // Shows the named page ("back" is the page before); the slides come with the page layouts.
  void GoToMenu(const std::string& menu, bool back = false, bool quick = false);
  const std::string& CurrentMenu() const { return currentMenu_; }
  // The back key or a swipe to the right: leaves the current page by its back rule.
  void BackPressed(bool swipe);

  void UpdateBars(int32_t level, int64_t levelCur, int64_t levelMax, int64_t hpCur, int64_t hpMax, int32_t energyCur,
                  int32_t energyMax, int32_t energyReg, int64_t gold);

  void ShowInfoPopup(const std::string& text);
  void HideInfoPopup();
  void ShowDialogPopup(const std::string& text, const std::string& btnText);
  void HideDialogPopup();
  void ShowBlacksmithStatus(const std::string& text);
  void ShowTOSPopup();
  void HideTOSPopup();

  const Popups& GetPopups() const { return popups_; }

 private:
  struct Page {
    engine::Element* element;
    CurrentMenuController* controller;
  };
  Popups popups_;
  std::map<std::string, Page> pages_;
  std::string currentMenu_ = "start";
  std::string lastMenu_ = "start";
};

}  // namespace vornak
