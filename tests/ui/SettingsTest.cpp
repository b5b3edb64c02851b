/*
 * Exercises the settings page inside a complete TestScene: the sound toggle, the controls popup
 * and the language chooser. SetUp loads the scene and runs it past the start-up delay; the tests
 * then click widgets or change the language, and compare what the widgets, the music and the
 * recorded events show. Many expected texts are read from localisation itself, so they follow the
 * current language.
 */
#include <gtest/gtest.h>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Toggle.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene->statsController.AcceptTOS(true);
    scene->Load();
    scene->Run(1.5);
  }
  void OpenSettings() {
    scene->menuController.GoToMenu(PageId::Settings);
    scene->Run(1.0);
  }
  // The restart test must find the sound setting written before it, so the store is not the
  // in-memory one.
  test::TestScene scene{/*memoryStore=*/false};
};

TEST_F(SettingsTest, SoundOffMutesAtOnceAndSurvivesARestart) {
  OpenSettings();
  EXPECT_TRUE((&SettingsPage::SoundToggle(scene->root))->IsOn());
  EXPECT_EQ(scene->music.MasterVolume(), 1.0f);
  // Drops the events recorded so far, so that the click alone accounts for the single one expected
  // below.
  scene->recordedEvents.TakeEvents();
  (&SettingsPage::SoundToggle(scene->root))->Click();
  EXPECT_EQ(scene->music.MasterVolume(), 0.0f);
  auto events = scene->recordedEvents.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "toggle_sound");
  EXPECT_EQ(events[0].params, (AnalyticsParams{{"status", std::string("inactive")}}));

  scene->frameLoop.Quit();
  scene.Restart();
  scene->Load();
  scene->Run(1.5);  // the stored setting is applied after a second
  EXPECT_EQ(scene->music.MasterVolume(), 0.0f);
  OpenSettings();
  EXPECT_FALSE((&SettingsPage::SoundToggle(scene->root))->IsOn());
  EXPECT_TRUE(scene->recordedEvents.TakeEvents().empty()) << "showing the page must not toggle";
}

TEST_F(SettingsTest, TheControlsButtonListsTheKeysAndGamepadButtonsInTheCurrentLanguage) {
  scene->localisation.SetCurrentLanguage("German");
  OpenSettings();
  scene->root.Get<engine::Button>("Pages/SettingsGUI/Content/Controls").Click();
  const auto& popups = scene->menuController.GetPopups();
  EXPECT_TRUE(popups.InfoPopup->ActiveSelf());
  EXPECT_EQ(popups.InfoPopupText->Text(), scene->localisation.Get("CONTROLS_TEXT"));
  // The comparison above would also hold for a text that names no keys; this one needs Esc to be
  // in it.
  EXPECT_NE(popups.InfoPopupText->Text().find("Esc"), std::string::npos);
}

TEST_F(SettingsTest, LanguageChooserShowsAndSetsTheServicesLanguage) {
  struct Case {
    const char* current;
    // Klingon expects index 0, while the caption must still read Klingon.
    int index;
  } cases[] = {{"Polish", 2}, {"Italian", 7}, {"Klingon", 0}};
  for (const auto& c : cases) {
    test::TestScene other;
    other->localisation.SetCurrentLanguage(c.current);
    other->Load();
    other->Frame();
    EXPECT_EQ((&SettingsPage::LanguageDropdown(other->root))->Value(), c.index) << c.current;
    EXPECT_EQ((&SettingsPage::LanguageDropdown(other->root))->CaptionText(), c.current);
  }
  engine::Dropdown& dropdown = SettingsPage::LanguageDropdown(scene->root);
  EXPECT_EQ(dropdown.Options(), Localisation::LanguageNames());
  dropdown.PickOption(5);
  EXPECT_EQ(scene->localisation.GetCurrentLanguage(), "German");
  scene->localisation.SetCurrentLanguage("Russian");  // chosen elsewhere: the chooser follows
  // No frame runs in between, so the chooser must be updated within SetCurrentLanguage itself.
  EXPECT_EQ(dropdown.CaptionText(), "Russian");
  EXPECT_EQ(dropdown.Value(), 6);
}

TEST_F(SettingsTest, ChangingTheLanguageRedrawsShownTexts) {
  OpenSettings();
  engine::Label& title = scene->root.Get<engine::Label>("Pages/SettingsGUI/Header/Title");
  // A copy, since the title's own text is about to change.
  std::string english = title.Text();
  scene->localisation.SetCurrentLanguage("German");
  EXPECT_NE(title.Text(), english);
  EXPECT_EQ(title.Text(), scene->localisation.Get("MENU_SETTINGS"));
  // The title has to change at once, but the status bar is given time to refresh before its level
  // text is checked.
  scene->Run(0.3);
  EXPECT_EQ(scene->PageOf(PageId::Settings).Status().Parts().levelText->Text(),
            scene->localisation.Get("LEVEL") + ": 1");
}

}  // namespace
}  // namespace vornak
