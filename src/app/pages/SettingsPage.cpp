/*
 * Connects the settings page's buttons to the menu controller and to the reset callback it is
 * given. Link buttons call the menu directly, while the reset button goes through a dialog whose
 * confirm handler does the wiping. The lambdas hold references to the menu and the localisation,
 * so both must outlive the page's buttons.
 */
#include "app/pages/SettingsPage.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Toggle.h"
#include "services/Localisation.h"
#include "ui/MenuController.h"

namespace vornak {

SettingsPage::SettingsPage(const Refs& refs, std::function<void()> reset) : Page(PageId::Settings, refs) {
  MenuController& menu = refs.menuController;
  Part<engine::Button>("Content/Discord").AddListener([&menu] { menu.OpenDiscord(); });
  Part<engine::Button>("Content/RateGame").AddListener([&menu] { menu.OpenAppInPlayStore(); });
  Part<engine::Button>("Content/MoreGames").AddListener([&menu] { menu.OpenDevPlayStore(); });
  Part<engine::Button>("Content/Terms").AddListener([&menu] { menu.OpenTOS(); });
  Part<engine::Button>("Content/Privacy").AddListener([&menu] { menu.OpenPrivacyPolicy(); });
  Localisation& text = refs.localisation;
  // What the keys and a gamepad's buttons do.
  Part<engine::Button>("Content/Controls").AddListener([&menu, &text] {
    // The text is fetched on each press, not when the page is built.
    menu.ShowInfoPopup(text.Get("CONTROLS_TEXT"));
  });
  // Wiping the save asks first.
  Part<engine::Button>("Content/Reset").AddListener([&menu, &text, reset = std::move(reset)] {
    // The confirm handler takes its own copy of the callback, so the button still has one to offer
    // if the player cancels and presses again.
    menu.ShowDialog(text.Get("RESET_CONFIRM"), text.Get("YES"),
                    [&menu, &text, reset] {
                      reset();
                      // The question is closed before the result popup opens, so the two are not
                      // up together.
                      menu.HideDialogPopup();
                      menu.ShowInfoPopup(text.Get("RESET_DONE"));
                    },
                    {.danger = true, .picture = {}});
  });
}

engine::Toggle& SettingsPage::SoundToggle(engine::Element& root) {
  return FindIn<engine::Toggle>(root, PageId::Settings, "Content/SoundRow/SoundToggle");
}

engine::Dropdown& SettingsPage::LanguageDropdown(engine::Element& root) {
  return FindIn<engine::Dropdown>(root, PageId::Settings, "Content/LanguageRow/LanguageDropdown");
}

void SettingsPage::Shown() {
  // The callback is set separately from the constructor and may still be empty here; calling an
  // empty std::function would throw.
  if (refreshServicesButton_) refreshServicesButton_();
}

}  // namespace vornak
