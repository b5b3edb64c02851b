/*
 * Works the sign-in, achievement and leaderboard pages through the element tree, typing into
 * fields and clicking buttons, then reads the labels back. Each test calls Start() first, so the
 * start-up routines are over before a page opens. Figures on the list pages travel from the
 * statistics through a sync to the signed-in profile, and the page is opened only after that.
 */
#include <gtest/gtest.h>

#include "online/OnlineTestScene.h"
#include "online/ServicePages.h"
#include "services/GameServiceIds.h"

namespace vornak::test {
namespace {

struct PagesFixture : ::testing::Test {
  TempDir cloud;
  // Built after `cloud`, whose path it needs.
  OnlineTestScene game{cloud.path()};
  engine::Element& Overlay() { return game->root.Find("Popups/ServiceOverlay"); }
  std::string Text(engine::Element& parent, const std::string& path) { return parent.Get<engine::Label>(path).Text(); }
};

TEST_F(PagesFixture, TheSignInPageRefusesUnsafeNamesAndCancels) {
  game.Start();
  game.online->signIn.SignInGameServices(false);
  engine::Element& page = Overlay().Find("SignIn");
  for (const char* name : {"../escape", "a/b", ""}) {
    page.Get<engine::InputField>("NewName").SetText(name);
    page.Get<engine::Button>("Create").Click();
    EXPECT_EQ(Text(page, "Message"), game->localisation.Get("SIGN_IN_BAD_NAME")) << name;
  }
  EXPECT_TRUE(game.online->client.Profiles().empty());
  // From the folder that holds the profiles, "../escape" would land exactly here.
  EXPECT_FALSE(std::filesystem::exists(cloud.path() / "escape"));
  page.Get<engine::Button>("Cancel").Click();
  game.Frames(3);
  EXPECT_FALSE(Overlay().ActiveSelf());
  EXPECT_FALSE(game.online->client.IsAuthenticated());
}

TEST_F(PagesFixture, AnEmptyProfileListSaysHowToMakeOne) {
  game.Start();
  game.online->signIn.SignInGameServices(false);
  engine::Element& page = Overlay().Find("SignIn");
  EXPECT_TRUE(page.Find("Empty").ActiveSelf());
  // The hint has to contain the localised SIGN_IN_CREATE text, so the check follows the current
  // language.
  EXPECT_NE(Text(page, "Empty").find(game->localisation.Get("SIGN_IN_CREATE")), std::string::npos);
  page.Get<engine::InputField>("NewName").SetText("Ann");
  page.Get<engine::Button>("Create").Click();
  game.Frames(3);
  // Reopens the page with a callback that ignores the answer; with Ann in the list the hint must
  // be gone.
  game.online->pages.ShowSignIn([](auto&&) {});
  EXPECT_FALSE(Overlay().Find("SignIn/Empty").ActiveSelf());
}

TEST_F(PagesFixture, TheOverlayDrawsUnderTheMessagesAndTheBackKeyClosesIt) {
  game.Start();
  // Index 0 is the first sibling, so the popups after it are drawn on top.
  EXPECT_EQ(Overlay().SiblingIndex(), 0u);
  // With no page open the key is reported as unused; below, the same call returns true because it
  // closed one.
  EXPECT_FALSE(game.online->pages.BackPressed());
  game.online->signIn.SignInGameServices(false);
  EXPECT_TRUE(game.online->pages.BackPressed());
  game.Frames(3);
  EXPECT_FALSE(Overlay().ActiveSelf());
}

TEST_F(PagesFixture, AchievementsShowTitleThresholdProgressAndUnlockedMarks) {
  game.Start();
  game.SignInAs("Ann");
  game->statsController.SetFights(5);
  game->achievementReporter.SyncGameServices();
  game.online->client.ShowAchievementsUI();
  engine::Element& rows = Overlay().Find("Achievements/List/Rows");
  ASSERT_EQ(rows.Children().size(), 49u);
  engine::Element& first = *rows.Children()[0];  // fight 5 times
  EXPECT_EQ(Text(first, "Title"), game->localisation.Format("ACH_FIGHT", {int64_t{5}}));
  EXPECT_EQ(Text(first, "Threshold"), game->localisation.Format("ACH_THRESHOLD", {int64_t{5}}));
  // Five fights against a threshold of 5 give 100%, and against the next threshold of 50 give 10%.
  EXPECT_EQ(Text(first, "Progress"), "100%");
  EXPECT_EQ(Text(first, "Unlocked"), game->localisation.Get("ACH_UNLOCKED"));
  engine::Element& second = *rows.Children()[1];  // fight 50 times
  EXPECT_EQ(Text(second, "Progress"), "10%");
  EXPECT_EQ(Text(second, "Unlocked"), "");
}

TEST_F(PagesFixture, LeaderboardsShowTheProfilesBestScores) {
  game.Start();
  game.SignInAs("Ann");
  game->statsController.SetFights(42);
  game->achievementReporter.SyncGameServices();
  // A lower figure is synced second, so the 42 below is the best score and not the latest.
  game->statsController.SetFights(3);
  game->achievementReporter.SyncGameServices();
  game.online->client.ShowLeaderboardUI();
  engine::Element& rows = Overlay().Find("Leaderboards/List/Rows");
  ASSERT_EQ(rows.Children().size(), 5u);
  EXPECT_EQ(Text(*rows.Children()[1], "Title"), game->localisation.Get("LB_TOTAL_FIGHTS"));
  EXPECT_EQ(Text(*rows.Children()[1], "Score"), "42");
  Overlay().Get<engine::Button>("Leaderboards/Close").Click();
  // Checked without running a frame: this page hides within the click.
  EXPECT_FALSE(Overlay().ActiveSelf());
}

}  // namespace
}  // namespace vornak::test
