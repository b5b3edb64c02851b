/*
 * Checks what happens when the online services start: the dependency check with its login event,
 * push messages arriving from a profile's inbox folder, and the engine services. The services are
 * local ones working on a temporary folder, and their answers come later, through the scheduler or
 * after a wait for the checks. Each test therefore starts something, lets time pass, and then
 * reads the results from the kept log lines, the recorded events or the files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/DebugLog.h"
#include "engine/Scheduler.h"
#include "online/AppServicesStartup.h"
#include "online/InitializeServices.h"
#include "online/LocalGameServices.h"
#include "services/Analytics.h"
#include "services/RecordingAnalytics.h"
#include "support/TestScene.h"

namespace vornak::test {
namespace {

struct StartupFixture : ::testing::Test {
  TempDir dir;
  engine::Scheduler scheduler;
  engine::DebugLog log;
  Analytics analytics;
  RecordingAnalytics events;
  StartupFixture() {
    log.SetEchoToStderr(false);
    // LinesWith searches the kept lines, so without this its counts would have nothing to work on.
    log.SetKeepLines(true);
    analytics.AddSink(events);
  }
  size_t Logins() {
    size_t count = 0;
    for (const auto& event : events.Events()) count += event.name == Analytics::EventLogin ? 1 : 0;
    return count;
  }
  // Counts the lines that contain the text, so a line holding it twice counts once.
  size_t LinesWith(const std::string& text) {
    size_t count = 0;
    for (const auto& line : log.Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
};

TEST_F(StartupFixture, AvailableDependenciesLogOneLoginAndPushReachesTheLog) {
  LocalGameServices client(scheduler, log, dir.path() / "cloud");
  PushMessaging messaging(scheduler, log, client);
  AppServicesPlatform platform(dir.path() / "cloud");
  AppServicesStartup startup(platform, messaging, analytics, log);
  startup.CheckServiceDependencies();
  // Waits for the check to finish; reading the login count earlier could miss its event.
  platform.WaitForChecks();
  EXPECT_EQ(Logins(), 1u);

  auto profile = client.CreateProfile("Ann");
  bool signedIn = false;
  // Stands in for the player: the prompt is answered at once with the profile just created.
  client.SetSignInPrompt([&](auto done) { done(profile->id); });
  client.Authenticate(SignInInteractivity::CanPromptAlways,
                      [&](SignInStatus s) { signedIn = s == SignInStatus::Success; });
  scheduler.Advance(0.02);
  ASSERT_TRUE(signedIn);
  const auto inbox = *client.CurrentProfileFolder() / PushMessaging::kInboxFolder;
  // The inbox belongs to the signed-in profile, so its path can be formed only after the sign-in
  // has succeeded.
  std::filesystem::create_directories(inbox);
  std::ofstream(inbox / "001.json") << R"({"from":"guild-master","body":"hello"})";
  std::ofstream(inbox / "002.json") << "broken";
  messaging.Start();
  // Three seconds in frame-sized steps, enough for both files to be handled and the token to be
  // written.
  for (int i = 0; i < 60 * 3; ++i) scheduler.Advance(1.0 / 60.0);

  EXPECT_EQ(LinesWith("Received a new message from: guild-master"), 1u);
  EXPECT_FALSE(std::filesystem::exists(inbox / "001.json")) << "a delivered message is taken out";
  // A message that cannot be parsed is set aside under a new name, and it does not keep the valid
  // one from being delivered.
  EXPECT_TRUE(std::filesystem::exists(inbox / "002.json.unreadable"));
  EXPECT_EQ(LinesWith("registration token"), 1u);
  std::ifstream tokenFile(*client.CurrentProfileFolder() / PushMessaging::kTokenFile);
  std::string token((std::istreambuf_iterator<char>(tokenFile)), {});
  // This must hold before the log is searched: an empty token would be found in every line and
  // make the next check meaningless.
  ASSERT_EQ(token.size(), 64u);
  EXPECT_EQ(LinesWith(token), 0u) << "the token is never logged";
  // Signing in a player adds no login event; the one counted here came from the dependency check.
  EXPECT_EQ(Logins(), 1u);
}

TEST_F(StartupFixture, UnavailableDependenciesLogTheStatusAndNoLogin) {
  // A plain file takes the place of a parent folder, so the cloud folder beneath it cannot be
  // created and the check fails.
  std::ofstream(dir.path() / "file") << "x";
  LocalGameServices client(scheduler, log, dir.path() / "file" / "cloud");
  PushMessaging messaging(scheduler, log, client);
  AppServicesPlatform platform(dir.path() / "file" / "cloud");
  AppServicesStartup startup(platform, messaging, analytics, log);
  startup.CheckServiceDependencies();
  platform.WaitForChecks();
  EXPECT_EQ(Logins(), 0u);
  ASSERT_EQ(LinesWith("error: "), 1u);
  EXPECT_EQ(LinesWith("UnavailableMissing"), 1u);
}

TEST_F(StartupFixture, TheEngineServicesStartInProductionAndAFailureIsDropped) {
  InitializeServices services(scheduler);
  EXPECT_EQ(services.environment, "production");
  services.Start();
  EXPECT_FALSE(services.Initialized()) << "the answer comes later";
  scheduler.Advance(0.02);
  EXPECT_TRUE(services.Initialized());

  InitializeServices broken(scheduler);
  broken.environment = "../nowhere";
  EXPECT_NO_THROW(broken.Start());
  // The same wait that was enough for the first start, so a false result here means failure and
  // not an answer still to come.
  scheduler.Advance(0.02);
  EXPECT_FALSE(broken.Initialized());
}

}  // namespace
}  // namespace vornak::test
