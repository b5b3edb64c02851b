#include "ui/MenuController.h"

#include <stdexcept>

#include "engine/Input.h"
#include "engine/Tweener.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Typewriter.h"
#include "online/GPGSIds.h"
#include "online/GameServicesClient.h"
#include "services/Analytics.h"
#include "ui/CurrentMenuController.h"

namespace vornak {

using engine::Ease;

MenuController::MenuController(Popups popups, Overlays overlays, engine::Tweener& tweener, engine::Input& input,
                               Analytics& analytics, GameServicesClient& gameServices)
    : popups_(popups),
      overlays_(overlays),
      tweener_(tweener),
      input_(input),
      analytics_(analytics),
      gameServices_(&gameServices) {}

void MenuController::AddPage(const std::string& name, engine::Element& page, CurrentMenuController* controller) {
  pages_[name] = Page{&page, controller};
}

engine::Element* MenuController::PageElement(const std::string& name) const {
  auto page = pages_.find(name);
  return page == pages_.end() ? nullptr : page->second.element;
}

void MenuController::Awake() {
  currentMenu_ = "start";
  toDisable_ = "start";
}

void MenuController::Start() {
  currentMenu_ = "start";
  engine::Element* start = PageElement("start");
  if (!start) return;
  if (overlays_.Logo) overlays_.Logo->SetText("");
  start->anchoredPosition = {0.0f, kAboveScreenY};
  start->SetActive(true);
  tweener_.MoveY(*start, 0.0f, menuAnimationTime, Ease::OutBack, 0.3f, [this] {
    if (overlays_.Logo) overlays_.Logo->SetText("Vornak");
  });
}

void MenuController::GoToMenu(const std::string& menu, bool back, bool quick) {
  if (animating) return;
  if (menu == "exit") {
    ShowExitDialog();
    return;
  }
  if (menu != "back" && !pages_.count(menu)) return;
  // "back" returns to the page left last; from a fight it returns to the monster list.
  const std::string target = menu == "back" ? (toDisable_ == "fight" ? "monsters" : toDisable_) : menu;
  // Sliding a page out and in at once would leave it hidden; the current page is already there.
  if (target == currentMenu_) return;
  animating = true;

  float duration = quick ? 0.0f : menuAnimationTime;
  float outX = back ? kOffScreenX : -kOffScreenX;
  float inX = -outX;

  if (menu == "fight") animating = false;  // a fight must never hold up the next request

  Page& oldPage = pages_.at(currentMenu_);
  Page& newPage = pages_.at(target);
  toDisable_ = currentMenu_;
  std::string leaving = toDisable_;
  bool liftSwipeAfterOut = target == "start";
  bool liftSwipeAfterIn = target == "eq";

  currentMenu_ = target;
  tweener_.MoveX(*oldPage.element, outX, duration, Ease::OutBack, 0.0f, [this, leaving, liftSwipeAfterOut] {
    // The page may have been brought back meanwhile ("fight" lets the next request run at once).
    if (leaving != currentMenu_) pages_.at(leaving).element->SetActive(false);
    animating = false;
    if (liftSwipeAfterOut) input_.ArmSwipe();
  });

  newPage.element->anchoredPosition = {inX, 0.0f};
  newPage.element->SetActive(true);
  tweener_.MoveX(*newPage.element, 0.0f, duration, Ease::OutBack, 0.0f, [this, liftSwipeAfterIn] {
    if (liftSwipeAfterIn) input_.ArmSwipe();
  });

  if (target == "settings" && hooks_.refreshGameServicesButton) hooks_.refreshGameServicesButton();
}

void MenuController::ShowExitDialog() {
  if (animating || !overlays_.ExitDialog) return;
  animating = true;
  tweener_.MoveX(*pages_.at(currentMenu_).element, kOffScreenX, menuAnimationTime, Ease::OutBack, 0.0f,
                 [this] { animating = false; });
  overlays_.ExitDialog->anchoredPosition = {-kOffScreenX, 0.0f};
  overlays_.ExitDialog->SetActive(true);
  tweener_.MoveX(*overlays_.ExitDialog, 0.0f, menuAnimationTime, Ease::OutBack);
}

void MenuController::CancelExitDialog() {
  if (animating || !overlays_.ExitDialog) return;
  animating = true;
  tweener_.MoveX(*pages_.at(currentMenu_).element, 0.0f, menuAnimationTime, Ease::OutBack, 0.0f, [this] {
    overlays_.ExitDialog->SetActive(false);
    animating = false;
  });
  tweener_.MoveX(*overlays_.ExitDialog, -kOffScreenX, menuAnimationTime, Ease::OutBack);
}

void MenuController::BackPressed(bool swipe) {
  auto visible = [](engine::Element* element) { return element && element->ActiveInHierarchy(); };
  if (!swipe) {
    if (visible(overlays_.BSMiniGame)) return;
    if (visible(overlays_.AutoGUI)) {
      if (hooks_.stopAutoFight) hooks_.stopAutoFight();
      return;
    }
    if (visible(popups_.InfoPopup)) {
      HideInfoPopup();
      return;
    }
    if (visible(popups_.DialogPopup)) {
      HideDialogPopup();
      return;
    }
  }
  if (hooks_.closeServicePage && hooks_.closeServicePage()) return;
  if (visible(overlays_.ExitDialog)) {
    if (!swipe) CancelExitDialog();
    return;
  }
  if (currentMenu_ == "start") {
    if (!swipe) ShowExitDialog();
    return;
  }
  Page& page = pages_.at(currentMenu_);
  if (page.controller) GoToMenu(page.controller->BackMenu(), true, false);
}

void MenuController::OpenLink(const char* target) {
  analytics_.LogEvent("open_url", {{"target", std::string(target)}});
  auto link = links_.find(target);
  if (link == links_.end()) return;
  const bool opened = hooks_.openUrl && hooks_.openUrl(link->second);
  if (!opened && hooks_.linkNotOpened) hooks_.linkNotOpened(link->second);
}

void MenuController::OpenAppInPlayStore() { OpenLink("game_playstore"); }
void MenuController::OpenDevPlayStore() { OpenLink("dev_playstore"); }
void MenuController::OpenGalvine() {
  gameServices_->ReportProgress(GPGSIds::achievement_online_version, 100.0);
  OpenLink("galvine");
}
void MenuController::OpenDiscord() { OpenLink("discord"); }
void MenuController::OpenTOS() { OpenLink("terms_of_service"); }
void MenuController::OpenPP() { OpenLink("privacy_policy"); }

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
  ShowDialogPopup(text, btnText, DialogLook{});
}

void MenuController::ShowDialogPopup(const std::string& text, const std::string& btnText, const DialogLook& look) {
  engine::Label& label = *popups_.DialogPopupText;
  if (!dialogDefaults_.kept) {
    dialogDefaults_ = {true, label.anchoredPosition, label.sizeDelta,
                       popups_.DialogPopupBtn ? popups_.DialogPopupBtn->background : std::nullopt};
  }
  // The palette's deep blood, the colour of the game's other destructive buttons.
  static constexpr engine::Color kDanger{0x5A, 0x1E, 0x22, 0xFF};
  if (popups_.DialogPopupBtn) popups_.DialogPopupBtn->background = look.danger ? kDanger : dialogDefaults_.button;
  // With a picture the text moves over to its right, keeping the gap the panel has at its edge.
  const bool picture = !look.picture.empty() && popups_.DialogPopupPicture && popups_.DialogPopupPictureImage;
  const float shift = picture ? popups_.DialogPopupPicture->sizeDelta.x + 40.0f : 0.0f;
  label.sizeDelta = {dialogDefaults_.textSize.x - shift, dialogDefaults_.textSize.y};
  label.anchoredPosition = {dialogDefaults_.textPos.x + shift / 2.0f, dialogDefaults_.textPos.y};
  if (popups_.DialogPopupPicture) popups_.DialogPopupPicture->SetActive(picture);
  if (picture) popups_.DialogPopupPictureImage->SetSprite(look.picture);
  popups_.DialogPopupText->SetText(text);
  popups_.DialogPopupBtnText->SetText(btnText);
  popups_.DialogPopup->SetActive(true);
}

void MenuController::HideDialogPopup() {
  const bool wasOpen = popups_.DialogPopup->ActiveSelf();
  popups_.DialogPopup->SetActive(false);
  popups_.blacksmithStatus->SetActive(false);
  if (wasOpen && hooks_.dialogClosed) hooks_.dialogClosed();
}

void MenuController::ShowBlacksmithStatus(const std::string& text) {
  popups_.blacksmithStatusText->SetText(text);
  popups_.blacksmithStatus->SetActive(true);
}

void MenuController::ShowTOSPopup() { popups_.TOSPopup->SetActive(true); }
void MenuController::HideTOSPopup() { popups_.TOSPopup->SetActive(false); }

}  // namespace vornak
