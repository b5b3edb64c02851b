/*
 * Checks signing in to the game services: the timers it starts, the settings buttons that follow
 * its state, and the service pages that need it. Game time is advanced frame by frame, so minutes
 * of timer activity can be counted from reports and saved files. A silent attempt is made shortly
 * after the start; without a remembered profile it leaves the game signed out and shows nothing.
 */
#include <gtest/gtest.h>

#include "online/GameServicesSignIn.h"
#include "online/OnlineTestScene.h"
#include "services/GameServiceIds.h"

namespace vornak::test {
namespace {

struct SignInFixture : ::testing::Test {
  TempDir cloud;
  OnlineTestScene game{cloud.path()};
  // Valid only while a profile is signed in, since the folder is dereferenced unchecked.
  std::filesystem::path SavedGameFile() {
    return *game.online->client.CurrentProfileFolder() / "saved-vornak_savedata.json";
  }
};

// If each of the three calls started timers of its own, the count would be 30 batches and 6 saves
// instead of 10 and 2.
TEST_F(SignInFixture, ThreeSignInCallsStillRunOneReportAndOneAutoSavePerPeriod) {
  game.Start();  // the silent sign-in at 4 s was the first call
  game.SignInAs("Ann");
  game->Run(10.0);
  game.online->signIn.SignInGameServices(false);  // signed in already: answered at once
  game->Run(10.0);
  game.Frames(10);

  OrderedReportRecorder recorder;
  // From here the reporter sends to the recorder, so earlier batches are not counted.
  game->achievementReporter.SetGameServices(recorder);
  std::error_code error;
  // The error code keeps this from throwing if the file cannot be removed.
  std::filesystem::remove(SavedGameFile(), error);
  // From here on, over 600 s: ten batches and two saves, whatever the number of calls.
  const double start = game->scheduler.Time();
  int saves = 0;
  while (game->scheduler.Time() - start < 600.0) {
    game->Frame();
    // Looked at after every frame and deleted when found, so a later save shows up as a new file
    // and is counted once.
    if (std::filesystem::exists(SavedGameFile())) {
      ++saves;
      std::filesystem::remove(SavedGameFile());
    }
  }
  size_t batches = 0;
  // Each batch sends the highest-level score once, so counting that id counts batches.
  for (const auto& report : recorder.reports) batches += report.id == LeaderboardIds::kHighestLevel ? 1 : 0;
  EXPECT_EQ(batches, 10u);
  EXPECT_EQ(saves, 2);
}

TEST_F(SignInFixture, TheSettingsButtonsFollowTheSignInState) {
  engine::Element login("login"), logout("logout");
  game.online->signIn.SetButtons(&login, &logout);
  game.Start();
  game.online->signIn.RefreshGameServicesButton();
  EXPECT_TRUE(login.ActiveSelf());
  EXPECT_FALSE(logout.ActiveSelf());
  game.SignInAs("Ann");
  EXPECT_FALSE(login.ActiveSelf()) << "a successful sign-in refreshes the buttons";
  EXPECT_TRUE(logout.ActiveSelf());
  game.online->signIn.GameServicesLogout();
  EXPECT_FALSE(game.online->client.IsAuthenticated());
  EXPECT_TRUE(login.ActiveSelf());
  game.online->signIn.GameServicesLogout();  // signed out: nothing happens
  EXPECT_TRUE(login.ActiveSelf());
}

TEST_F(SignInFixture, AServicePageWhileSignedOutRetriesTheSignInAndDoesNotOpenLater) {
  game.Start();
  game.online->signIn.ShowAchievements();
  EXPECT_EQ(game.InfoText(), GameServicesSignIn::kRetryMessage);
  engine::Element& overlay = game->root.Find("Popups/ServiceOverlay");
  EXPECT_TRUE(overlay.Find("SignIn").ActiveSelf());
  overlay.Get<engine::InputField>("SignIn/NewName").SetText("Ann");
  // Creating a profile on the sign-in page also signs in with it.
  overlay.Get<engine::Button>("SignIn/Create").Click();
  game.Frames(10);
  EXPECT_TRUE(game.online->client.IsAuthenticated());
  EXPECT_FALSE(overlay.ActiveSelf()) << "the achievements page waits for the next press";
  game.online->signIn.ShowAchievements();
  EXPECT_TRUE(overlay.ActiveSelf());
  EXPECT_TRUE(overlay.Find("Achievements").ActiveSelf());
}

TEST_F(SignInFixture, ASilentSignInWithoutARememberedProfileShowsNothing) {
  game.Start(6.0);
  EXPECT_FALSE(game.online->client.IsAuthenticated());
  EXPECT_FALSE(game.online->pages.IsOpen());
  // The timers are set up even though the silent sign-in did not succeed.
  EXPECT_TRUE(game.online->signIn.TimersScheduled());
}

}  // namespace
}  // namespace vornak::test
