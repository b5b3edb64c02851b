// The pages and the popups above them: one page is current; going to another slides the old one
// out sideways while the new one slides in. Also the opening animation with the typed title, the
// exit dialog, the back key and back swipe, the outside links, and the four popups.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/widgets/Geometry.h"
#include "ui/PageId.h"

namespace vornak {

namespace engine {
class Button;
class Element;
class Image;
class Input;
class Label;
class Tweener;
class Typewriter;
}  // namespace engine
class Analytics;
class Page;
struct PlayerBars;

class MenuController : public engine::Component {
 public:
  struct Popups {
    engine::Element* InfoPopup = nullptr;
    engine::Label* InfoPopupText = nullptr;
    engine::Element* DialogPopup = nullptr;
    engine::Label* DialogPopupText = nullptr;
    engine::Button* DialogPopupBtn = nullptr;
    engine::Label* DialogPopupBtnText = nullptr;
    // The item's picture beside the dialog's text (its frame, and the image in it).
    engine::Element* DialogPopupPicture = nullptr;
    engine::Image* DialogPopupPictureImage = nullptr;
    engine::Element* blacksmithStatus = nullptr;
    engine::Label* blacksmithStatusText = nullptr;
    engine::Element* TOSPopup = nullptr;
  };

  // Overlays the back key looks at, and the start page's title.
  struct Overlays {
    engine::Element* AutoGUI = nullptr;
    engine::Element* BSMiniGame = nullptr;
    engine::Element* ExitDialog = nullptr;
    engine::Typewriter* Logo = nullptr;
  };

  // Calls into parts connected by the scene as they exist.
  struct Hooks {
    std::function<void()> stopAutoFight;
    // Opens an outside link; false when it could not be opened (no opener, a refused link).
    std::function<bool(const std::string& url)> openUrl;
    // Tells the player a link did not open, naming its address.
    std::function<void(const std::string& url)> linkNotOpened;
    // Closes the game services' page over the game, when one is open (true: it was).
    std::function<bool()> closeServicePage;
    // The dialog popup was closed (its close button, the back key or its caller).
    std::function<void()> dialogClosed;
  };

  // The outside links by their "target" names ("game_playstore", "discord", ...).
  using Links = std::map<std::string, std::string>;

  static constexpr float kOffScreenX = 1115.0f;
  static constexpr float kAboveScreenY = 2160.0f;

  MenuController(Popups popups, Overlays overlays, engine::Tweener& tweener, engine::Input& input,
                 Analytics& analytics);
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void SetLinks(Links links) { links_ = std::move(links); }

  // Every page registers itself as it is built.
  void AddPage(Page& page);

  void Awake() override;
  void Start() override;
  // The back key and the back swipe.
  void Update() override;

  void GoToMenu(PageId menu) { GoToMenu(menu, false, false); }
  void GoToMenu(PageId menu, bool back, bool quick);
  // Where the page's back button leads: its back page, or the page left last.
  void ReturnFrom(PageId page);
  void BackPressed(bool swipe);
  void ShowExitDialog();
  void CancelExitDialog();

  void OpenAppInPlayStore();
  void OpenDevPlayStore();
  void OpenGalvine();
  void OpenDiscord();
  void OpenTOS();
  void OpenPrivacyPolicy();

  // The current page's status block shows these numbers.
  void ShowBars(const PlayerBars& bars);

  void ShowInfoPopup(const std::string& text);
  void HideInfoPopup();
  // How the dialog looks for one question.
  struct DialogLook {
    bool danger = false;  // a destructive confirmation: its button in deep blood, not gold
    std::string picture;  // an item's picture (path in the data folder) beside the text; empty: none
  };
  // The shared question dialog: its one button runs `onConfirm`, and only the latest one.
  void ShowDialog(const std::string& text, const std::string& buttonText, std::function<void()> onConfirm);
  void ShowDialog(const std::string& text, const std::string& buttonText, std::function<void()> onConfirm,
                  const DialogLook& look);
  void HideDialogPopup();
  void ShowBlacksmithStatus(const std::string& text);
  void ShowTOSPopup();
  void HideTOSPopup();

  PageId CurrentPage() const { return currentMenu_; }
  // The navigation name of the current page, as the console prints it.
  std::string CurrentPageName() const { return PageTable(currentMenu_).name; }
  // Where going "back to the page left last" leads.
  PageId PageLeftLast() const;
  bool Animating() const { return animating_; }
  // Null until that page has registered.
  Page* PageOf(PageId id) const { return pages_[static_cast<size_t>(id)]; }
  const Popups& GetPopups() const { return popups_; }
  const Overlays& GetOverlays() const { return overlays_; }

  float menuAnimationTime = 0.4f;

 private:
  void OpenLink(const char* target);
  engine::Element& ElementOf(PageId id) const;

  // The dialog's own placement and button colour, kept from the layout for the plain look.
  struct DialogDefaults {
    bool kept = false;
    engine::Vec2 textPos;
    engine::Vec2 textSize;
    std::optional<engine::Color> button;
  };
  DialogDefaults dialogDefaults_;
  Popups popups_;
  Overlays overlays_;
  engine::Tweener& tweener_;
  engine::Input& input_;
  Analytics& analytics_;
  Hooks hooks_;
  Links links_;
  std::array<Page*, kPageTable.size()> pages_{};
  PageId currentMenu_ = PageId::Start;
  PageId toDisable_ = PageId::Start;
  bool animating_ = false;
};

}  // namespace vornak
