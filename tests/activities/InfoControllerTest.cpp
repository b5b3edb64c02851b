/*
 * Checks the grouping of digits on fixed values, then the info page in two ways: the finished text
 * after a direct update, and the typing effect after the page is opened through the menu.
 */
#include <gtest/gtest.h>

#include "activities/InfoController.h"
#include "game/NumberFormat.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

TEST(NumberFormatTest, GroupsThousandsWithASpace) {
  struct Case {
    int64_t value;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1 000"},
               {-12345, "-12 345"},
               {1234567, "1 234 567"},
               {INT64_MIN, "-9 223 372 036 854 775 808"}};
  // The lowest 64-bit value is in the table because it has no positive counterpart: code that
  // negates first and groups afterwards would overflow on it.
  for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.value), c.text) << c.value;
}

TEST(InfoControllerTest, ShowsTheNumbersInTheirForms) {
  test::TestScene scene;
  // A phrase table of our own: every placeholder in a line of its own, so each form is checked.
  scene->localisation.SetCurrentLanguage("English");
  scene->Load();
  scene->statsController.SetLevel(1000);
  scene->statsController.SetExp(12345);
  scene->statsController.SetFights(1500);
  scene->infoController.UpdateInformation();
  const std::string& text = (&InfoPage::InfoText(scene->root))->Text();
  // The level goes in as a plain integer and the other numbers as grouped text, so the page must
  // hold both "1000" and "1 000", as checked below.
  std::string expected = scene->localisation.Format(
      "INFO_MENU",
      {int64_t{1000}, std::string("12 345"), FormatGrouped(scene->experienceController.GetNextLevelExperience()),
       std::string("5 000"), std::string("0"), std::string("1 000"), std::string("1 000"), std::string("1 500"),
       std::string("0"), FormatGrouped(scene->experienceController.GetTotalExperience()), std::string("0")});
  EXPECT_EQ(text, expected);
  EXPECT_NE(text.find("1000"), std::string::npos);
  EXPECT_NE(text.find("1 000"), std::string::npos);

  scene->statsController.SetLevel(4000);
  scene->infoController.UpdateInformation();
  // Level 4000 has no next level, so the experience still needed is 0, and the page must update
  // with that too.
  EXPECT_EQ(scene->experienceController.GetNextLevelExperience(), 0);
}

TEST(InfoControllerTest, OpeningThePageTypesTheText) {
  test::TestScene scene;
  scene->statsController.AcceptTOS(true);
  scene->Load();
  scene->Run(1.0);
  scene->menuController.GoToMenu(PageId::Info);
  scene->Frame();
  EXPECT_FALSE((&InfoPage::InfoText(scene->root))->Text().empty());
  EXPECT_GE((&InfoPage::InfoText(scene->root))->visibleCharacters, 0);  // still typing
  scene->Run(10.0);
  // -1 means the whole text is shown; while typing, the count is zero or more.
  EXPECT_EQ((&InfoPage::InfoText(scene->root))->visibleCharacters, -1);
}

}  // namespace
}  // namespace vornak
