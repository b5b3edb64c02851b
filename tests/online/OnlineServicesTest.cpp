/*
 * Starts a headless scene with its online services, checks what start-up logged and set, then
 * signs in and follows a fight count to the profile's leaderboard.
 */
#include <gtest/gtest.h>

#include "app/OnlineServices.h"
#include "online/OnlineTestScene.h"
#include "services/GameServiceIds.h"

namespace vornak::test {
namespace {

TEST(OnlineServicesTest, StartUpLogsOneLoginAndTheGameReportsToTheSignedInProfile) {
  TempDir cloud;
  OnlineTestScene game(cloud.path());
  game.Start();
  // The checks must have finished before their outcome is read below.
  game.online->appServices.WaitForChecks();
  size_t logins = 0;
  for (const auto& event : game->recordedEvents.TakeEvents()) logins += event.name == Analytics::EventLogin ? 1 : 0;
  EXPECT_EQ(logins, 1u);
  EXPECT_TRUE(game.online->initializeServices.Initialized());
  EXPECT_EQ(game.online->initializeServices.environment, "production");

  game.SignInAs("Ann");
  game->statsController.SetFights(41);
  // The count goes from 41 to 42, with no explicit sync.
  game->statsController.AddFight();  // the game's own report goes through the real client now
  EXPECT_EQ(game.online->client.LeaderboardScores().at(LeaderboardIds::kTotalFights), 42);
}

}  // namespace
}  // namespace vornak::test
