/*
 * Keeps one current page and changes it with a pair of horizontal slides, while the popups open
 * and close without affecting it. Pages have to be registered through AddPage before Start or
 * GoToMenu can use them. The back key, the back swipe and a page's back button meet in ReturnFrom,
 * which picks the target from the page table and hands it to GoToMenu. Page changes and the exit
 * dialog share animating_: a request made while it is set is dropped, not queued.
 */
#include "ui/MenuController.h"

#include <stdexcept>

#include "engine/Input.h"
#include "engine/Tweener.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Typewriter.h"
#include "services/Analytics.h"
#include "ui/Page.h"

namespace vornak {

using engine::Ease;

MenuController::MenuController(Popups popups, Overlays overlays, engine::Tweener& tweener, engine::Input& input,
                               Analytics& analytics)
    : popups_(popups), overlays_(overlays), tweener_(tweener), input_(input), analytics_(analytics) {}

// Only the address is kept, so the page must outlive its use here; a second page with the same id
// replaces the first.
void MenuController::AddPage(Page& page) { pages_[static_cast<size_t>(page.Id())] = &page; }

// For callers that cannot go on without the page: where PageOf gives null, this throws.
engine::Element& MenuController::ElementOf(PageId id) const {
  Page* page = PageOf(id);
  if (!page) throw std::logic_error(std::string("the page '") + PageTable(id).name + "' was never built");
  return page->Element();
}

void MenuController::Awake() {
  currentMenu_ = PageId::Start;
  toDisable_ = PageId::Start;
}

// Drops the start page from y 2160 to 0. The title is emptied first and typed only once the drop
// has ended, so it is not seen falling with the page.
void MenuController::Start() {
  currentMenu_ = PageId::Start;
  if (!PageOf(PageId::Start)) return;
  engine::Element* start = &ElementOf(PageId::Start);
  if (overlays_.Logo) overlays_.Logo->SetText("");
  start->anchoredPosition = {0.0f, kAboveScreenY};
  start->SetActive(true);
  tweener_.MoveY(*start, 0.0f, menuAnimationTime, Ease::OutBack, 0.3f, [this] {
    if (overlays_.Logo) overlays_.Logo->SetText("Vornak");
  });
}

// A page that "back" may not return to (a fight) sends the player to where its own back leads.
PageId MenuController::PageLeftLast() const {
  // Going from the fight to the shaman leaves Fight in toDisable_; it is not revisitable, so the
  // shaman's back leads to Monsters. Coming from the shop, it leads to Shop.
  const PageInfo& left = PageTable(toDisable_);
  return left.revisitable ? left.id : left.back;
}

void MenuController::ReturnFrom(PageId page) {
  const PageInfo& info = PageTable(page);
  GoToMenu(info.backToPageLeft ? PageLeftLast() : info.back, true, false);
}

void MenuController::GoToMenu(PageId target, bool back, bool quick) {
  if (animating_) return;
  if (!PageOf(target)) return;
  // Sliding a page out and in at once would leave it hidden; the current page is already there.
  if (target == currentMenu_) return;
  // Set only after the early returns, because it is normally the slide's callback that clears it;
  // a return below this would leave navigation blocked.
  animating_ = true;

  float duration = quick ? 0.0f : menuAnimationTime;
  // Going back, the old page leaves to x 1115 and the new one enters from -1115; going forward,
  // the signs are swapped.
  float outX = back ? kOffScreenX : -kOffScreenX;
  float inX = -outX;

  const PageInfo& info = PageTable(target);
  if (!info.waitsForSlide) animating_ = false;

  engine::Element& oldPage = ElementOf(currentMenu_);
  Page& newPage = *PageOf(target);
  toDisable_ = currentMenu_;
  // The callback needs its own copy: toDisable_ is overwritten when another page change starts
  // before this slide has ended.
  const PageId leaving = toDisable_;
  const bool liftSwipeAfterOut = info.armsSwipeAfterOut;
  const bool liftSwipeAfterIn = info.armsSwipeAfterIn;

  // Changed before the new page is activated, so that a ShowBars call made by its enable handlers
  // reaches the new page and not the one leaving.
  currentMenu_ = target;
  tweener_.MoveX(oldPage, outX, duration, Ease::OutBack, 0.0f, [this, leaving, liftSwipeAfterOut] {
    // The page may have been brought back meanwhile (a fight lets the next request run at once).
    if (leaving != currentMenu_) ElementOf(leaving).SetActive(false);
    animating_ = false;
    if (liftSwipeAfterOut) input_.ArmSwipe();
  });

  newPage.Element().anchoredPosition = {inX, 0.0f};
  newPage.Element().SetActive(true);
  tweener_.MoveX(newPage.Element(), 0.0f, duration, Ease::OutBack, 0.0f, [this, liftSwipeAfterIn] {
    if (liftSwipeAfterIn) input_.ArmSwipe();
  });

  newPage.Shown();
}

// Slides the page away as a back move would, but leaves it active and currentMenu_ unchanged, so
// CancelExitDialog can bring the same page back.
void MenuController::ShowExitDialog() {
  if (animating_ || !overlays_.ExitDialog) return;
  animating_ = true;
  tweener_.MoveX(ElementOf(currentMenu_), kOffScreenX, menuAnimationTime, Ease::OutBack, 0.0f,
                 [this] { animating_ = false; });
  overlays_.ExitDialog->anchoredPosition = {-kOffScreenX, 0.0f};
  overlays_.ExitDialog->SetActive(true);
  tweener_.MoveX(*overlays_.ExitDialog, 0.0f, menuAnimationTime, Ease::OutBack);
}

void MenuController::CancelExitDialog() {
  if (animating_ || !overlays_.ExitDialog) return;
  animating_ = true;
  // Both slides take the same time, so the end of the page's slide also serves as the moment to
  // hide the dialog.
  tweener_.MoveX(ElementOf(currentMenu_), 0.0f, menuAnimationTime, Ease::OutBack, 0.0f, [this] {
    overlays_.ExitDialog->SetActive(false);
    animating_ = false;
  });
  tweener_.MoveX(*overlays_.ExitDialog, -kOffScreenX, menuAnimationTime, Ease::OutBack);
}

void MenuController::Update() {
  if (input_.GetBackKeyDown()) BackPressed(false);
  if (input_.SwipedRight()) BackPressed(true);
}

// The first match uses up the press, so the order of the checks is the priority. The key closes
// one layer at a time; a swipe skips the overlays and popups checked first, and neither opens nor
// cancels the exit dialog.
void MenuController::BackPressed(bool swipe) {
  auto visible = [](engine::Element* element) { return element && element->ActiveInHierarchy(); };
  if (!swipe) {
    // The key is swallowed while this overlay is up: nothing closes and no page changes.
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
  if (currentMenu_ == PageId::Start) {
    if (!swipe) ShowExitDialog();
    return;
  }
  ReturnFrom(currentMenu_);
}

void MenuController::OpenLink(const char* target) {
  // Logged before the lookup, so a target with no configured link is still counted.
  analytics_.LogEvent("open_url", {{"target", std::string(target)}});
  auto link = links_.find(target);
  if (link == links_.end()) return;
  // A missing openUrl hook counts as a failure to open, so linkNotOpened is called for it too.
  const bool opened = hooks_.openUrl && hooks_.openUrl(link->second);
  if (!opened && hooks_.linkNotOpened) hooks_.linkNotOpened(link->second);
}

void MenuController::OpenAppInPlayStore() { OpenLink("game_playstore"); }
void MenuController::OpenDevPlayStore() { OpenLink("dev_playstore"); }
void MenuController::OpenGalvine() { OpenLink("galvine"); }
void MenuController::OpenDiscord() { OpenLink("discord"); }
void MenuController::OpenTOS() { OpenLink("terms_of_service"); }
void MenuController::OpenPrivacyPolicy() { OpenLink("privacy_policy"); }

void MenuController::ShowBars(const PlayerBars& bars) {
  if (Page* current = PageOf(currentMenu_)) current->Status().Show(bars);
}

void MenuController::ShowInfoPopup(const std::string& text) {
  popups_.InfoPopupText->SetText(text);
  popups_.InfoPopup->SetActive(true);
}

void MenuController::HideInfoPopup() { popups_.InfoPopup->SetActive(false); }

void MenuController::ShowDialog(const std::string& text, const std::string& buttonText,
                                std::function<void()> onConfirm) {
  ShowDialog(text, buttonText, std::move(onConfirm), DialogLook{});
}

void MenuController::ShowDialog(const std::string& text, const std::string& buttonText, std::function<void()> onConfirm,
                                const DialogLook& look) {
  // Without this, the actions of earlier questions would run along with the new one.
  popups_.DialogPopupBtn->RemoveAllListeners();
  popups_.DialogPopupBtn->AddListener(std::move(onConfirm));
  engine::Label& label = *popups_.DialogPopupText;
  // Taken once, before the first change to the label and button. Later calls work from these
  // values, so shifts do not add up and a danger colour does not stick.
  if (!dialogDefaults_.kept) {
    dialogDefaults_ = {true, label.anchoredPosition, label.sizeDelta,
                       popups_.DialogPopupBtn ? popups_.DialogPopupBtn->background : std::nullopt};
  }
  // The palette's deep blood, the colour of the game's other destructive buttons.
  static constexpr engine::Color kDanger{0x5A, 0x1E, 0x22, 0xFF};
  if (popups_.DialogPopupBtn) popups_.DialogPopupBtn->background = look.danger ? kDanger : dialogDefaults_.button;
  // With a picture the text moves over to its right, keeping the gap the panel has at its edge.
  const bool picture = !look.picture.empty() && popups_.DialogPopupPicture && popups_.DialogPopupPictureImage;
  // A picture 160 wide gives a shift of 200: the text becomes 200 narrower and its position moves
  // 100 right, which for a centred pivot keeps the right edge in place.
  const float shift = picture ? popups_.DialogPopupPicture->sizeDelta.x + 40.0f : 0.0f;
  label.sizeDelta = {dialogDefaults_.textSize.x - shift, dialogDefaults_.textSize.y};
  label.anchoredPosition = {dialogDefaults_.textPos.x + shift / 2.0f, dialogDefaults_.textPos.y};
  if (popups_.DialogPopupPicture) popups_.DialogPopupPicture->SetActive(picture);
  if (picture) popups_.DialogPopupPictureImage->SetSprite(look.picture);
  popups_.DialogPopupText->SetText(text);
  popups_.DialogPopupBtnText->SetText(buttonText);
  popups_.DialogPopup->SetActive(true);
}

void MenuController::HideDialogPopup() {
  // Read before hiding, so that closing an already closed dialog does not call dialogClosed again.
  // The blacksmith status is hidden in either case.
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
