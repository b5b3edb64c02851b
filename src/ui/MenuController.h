// The pages and the popups above them: one page is current; going to another slides the old one
// out sideways while the new one slides in. Also the opening animation with the typed title, the
// exit dialog, the back key and back swipe, the outside links, and the four popups.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/widgets/Geometry.h"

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
class CurrentMenuController;
class GameServicesClient;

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
    std::function<void()> refreshGameServicesButton;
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

  MenuController(Popups popups, Overlays overlays, engine::Tweener& tweener, engine::Input& input, Analytics& analytics,
                 GameServicesClient& gameServices);
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void SetLinks(Links links) { links_ = std::move(links); }
  void SetGameServices(GameServicesClient& gameServices) { gameServices_ = &gameServices; }

  // A page by its navigation name, with its status block and back rule when it has one.
  void AddPage(const std::string& name, engine::Element& page, CurrentMenuController* controller);

  void Awake() override;
  void Start() override;

  void GoToMenu(const std::string& menu) { GoToMenu(menu, false, false); }
  void GoToMenu(const std::string& menu, bool back, bool quick);
  void BackPressed(bool swipe);
  void ShowExitDialog();
  void CancelExitDialog();

  void OpenAppInPlayStore();
  void OpenDevPlayStore();
  void OpenGalvine();
  void OpenDiscord();
  void OpenTOS();
  void OpenPP();

  void UpdateBars(int32_t level, int64_t levelCur, int64_t levelMax, int64_t hpCur, int64_t hpMax, int32_t energyCur,
                  int32_t energyMax, int32_t energyReg, int64_t gold);

  void ShowInfoPopup(const std::string& text);
  void HideInfoPopup();
  // How the dialog looks for one question.
  struct DialogLook {
    bool danger = false;  // a destructive confirmation: its button in deep blood, not gold
    std::string picture;  // an item's picture (path in the data folder) beside the text; empty: none
  };
  void ShowDialogPopup(const std::string& text, const std::string& btnText);
  void ShowDialogPopup(const std::string& text, const std::string& btnText, const DialogLook& look);
  void HideDialogPopup();
  void ShowBlacksmithStatus(const std::string& text);
  void ShowTOSPopup();
  void HideTOSPopup();

  // The navigation name of the current page.
  const std::string& CurrentMenu() const { return currentMenu_; }
  bool Animating() const { return animating; }
  engine::Element* PageElement(const std::string& name) const;
  const Popups& GetPopups() const { return popups_; }
  const Overlays& GetOverlays() const { return overlays_; }

  float menuAnimationTime = 0.4f;

 private:
  struct Page {
    engine::Element* element = nullptr;
    CurrentMenuController* controller = nullptr;
  };
  void OpenLink(const char* target);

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
  GameServicesClient* gameServices_;
  Hooks hooks_;
  Links links_;
  std::map<std::string, Page> pages_;
  std::string currentMenu_ = "start";
  std::string toDisable_ = "start";
  bool animating = false;
};

}  // namespace vornak
