#include "ui/MenuController.h"

#include <stdexcept>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "ui/CurrentMenuController.h"

namespace vornak {

void MenuController::AddPage(const std::string& name, engine::Element& page, CurrentMenuController* controller) {
  pages_[name] = Page{&page, controller};
}

void MenuController::Awake() { currentMenu_ = "start"; }

void MenuController::GoToMenu(const std::string& menu, bool /*back*/, bool /*quick*/) {
  std::string target = menu == "back" ? lastMenu_ : menu;
  auto next = pages_.find(target);
  if (next == pages_.end()) throw std::invalid_argument("no page named '" + menu + "'");
  if (target == currentMenu_) return;
  auto current = pages_.find(currentMenu_);
  lastMenu_ = currentMenu_;
  currentMenu_ = target;
  next->second.element->SetActive(true);
  if (current != pages_.end()) current->second.element->SetActive(false);
}

void MenuController::BackPressed(bool /*swipe*/) {
  if (popups_.InfoPopup && popups_.InfoPopup->ActiveSelf()) {
    HideInfoPopup();
    return;
  }
  if (popups_.DialogPopup && popups_.DialogPopup->ActiveSelf()) {
    HideDialogPopup();
    return;
  }
  auto current = pages_.find(currentMenu_);
  if (current != pages_.end() && current->second.controller) current->second.controller->Back();
}

void MenuController::UpdateBars(int32_t level, int64_t levelCur, int64_t levelMax, int64_t hpCur, int64_t hpMax,
                                int32_t energyCur, int32_t energyMax, int32_t energyReg, int64_t gold) {
  auto current = pages_.find(currentMenu_);
  if (current == pages_.end() || !current->second.controller) return;
  current->second.controller->SetBars(level, levelCur, levelMax, hpCur, hpMax, energyCur, energyMax, energyReg, gold);
}

void MenuController::ShowInfoPopup(const std::string& text) {
  popups_.InfoPopupText->SetText(text);
  popups_.InfoPopup->SetActive(true);
}

void MenuController::HideInfoPopup() { popups_.InfoPopup->SetActive(false); }

void MenuController::ShowDialogPopup(const std::string& text, const std::string& btnText) {
  popups_.DialogPopupText->SetText(text);
  popups_.DialogPopupBtnText->SetText(btnText);
  popups_.DialogPopup->SetActive(true);
}

void MenuController::HideDialogPopup() {
  popups_.DialogPopup->SetActive(false);
  popups_.blacksmithStatus->SetActive(false);
}

void MenuController::ShowBlacksmithStatus(const std::string& text) {
  popups_.blacksmithStatusText->SetText(text);
  popups_.blacksmithStatus->SetActive(true);
}

void MenuController::ShowTOSPopup() { popups_.TOSPopup->SetActive(true); }
void MenuController::HideTOSPopup() { popups_.TOSPopup->SetActive(false); }

}  // namespace vornak
