/*
 * Runs complete client installations against a test server on the loopback address. Each
 * installation has its own scheduler and store, and a test steps that scheduler until a callback
 * or the count of waiting reports shows that the server has answered. The database is separate
 * from the server object, so a test can stop the server and start another on the same data.
 * Signing in comes first, since it leaves the session in the store that later calls and restarts
 * rely on.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/DebugLog.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scheduler.h"
#include "online/RemoteGameServices.h"
#include "server/ServerFixture.h"

namespace vornak::test {
namespace {

// One game installation: its own store, clock and client.
struct Installation {
  engine::Scheduler scheduler;
  engine::DebugLog log;
  engine::MemoryPreferenceStore store;
  // Declared last because it is handed the three members above; it is also destroyed first.
  RemoteGameServices client{scheduler, log, store};

  Installation() { log.SetEchoToStderr(false); }
  // Runs frames until `done` or a few seconds of real time (the server answers on its own thread).
  template <typename F>
  bool FramesUntil(F done) {
    // The limit is real time, while the scheduler gets 1/60 s per turn however short the turn was.
    // With a sleep of 1 ms, game time can run about sixteen times faster than the clock on the
    // wall.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      // Reports the timeout instead of failing here, so the caller's ASSERT_TRUE stops the test at
      // the step that hung.
      if (std::chrono::steady_clock::now() > end) return false;
      scheduler.Advance(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Pass `create` as true the first time a name is used on a database, and false for a player who
  // already exists.
  void SignIn(const std::string& address, const std::string& name, bool create) {
    std::optional<SignInStatus> status;
    client.SignIn(address, name, "password1", create, [&](SignInStatus s, const std::string&) { status = s; });
    ASSERT_FALSE(status) << "answered inside the call";
    ASSERT_TRUE(FramesUntil([&] { return status.has_value(); }));
    ASSERT_EQ(*status, SignInStatus::Success);
  }
};

struct RemoteFixture : ::testing::Test {
  std::atomic<int64_t> clock{1'800'000'000'000};
  TestDatabase database{Engine::Sqlite};
  // Held by pointer so that a test can destroy and rebuild it. The clock and database are declared
  // earlier and survive that, as well as outliving the last server.
  std::unique_ptr<TestServer> server = std::make_unique<TestServer>(database, TestConfig(), clock);
  // Reads the port from the running server, so it must not be called while the server is down.
  std::string Address() const { return "127.0.0.1:" + std::to_string(server->Port()); }
};

TEST_F(RemoteFixture, TwoInstallationsShareTheBoardAndTheCloudSave) {
  Installation home, away;
  home.SignIn(Address(), "Ann", true);
  away.SignIn(Address(), "Bob", true);
  // The stored token is 64 characters long; the last test makes up an unknown one of the same
  // length.
  EXPECT_EQ(home.store.GetString(RemoteGameServices::kTokenKey, "").size(), 64u);
  for (const auto& [key, value] : std::map<std::string, std::string>{{RemoteGameServices::kPlayerKey, "Ann"}})
    EXPECT_EQ(home.store.GetString(key, ""), value);

  home.client.ReportScore("leaderboard_total_fights", 12);
  away.client.ReportScore("leaderboard_total_fights", 30);
  // Each installation is stepped separately, as it has its own scheduler. Both queues must be
  // empty before the board is requested, or a score might still be on its way.
  ASSERT_TRUE(home.FramesUntil([&] { return home.client.WaitingReports() == 0; }));
  ASSERT_TRUE(away.FramesUntil([&] { return away.client.WaitingReports() == 0; }));
  std::vector<RemoteGameServices::Entry> board;
  bool answered = false;
  home.client.Leaderboard("leaderboard_total_fights", 10, [&](auto entries) {
    board = entries;
    answered = true;
  });
  ASSERT_TRUE(home.FramesUntil([&] { return answered; }));
  // Highest score first: Bob's 30 stands before Ann's 12, although Ann reported first.
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(board[0].name, "Bob");
  EXPECT_EQ(board[1].name, "Ann");

  // A cloud save made on one installation is offered on another signed in as the same player.
  Installation laptop;
  laptop.SignIn(Address(), "Ann", false);
  std::optional<RemoteGameServices::SavedGame> opened;
  // Clears the old handle first, so that the wait ends only on a new answer. The handle stays in
  // `opened` for the commit or read that follows.
  auto open = [&](Installation& i) {
    opened.reset();
    i.client.OpenWithAutomaticConflictResolution("vornak_savedata",
                                                 RemoteGameServices::ConflictResolutionStrategy::UseLongestPlaytime,
                                                 [&](SavedGameStatus s, auto game) {
                                                   EXPECT_EQ(s, SavedGameStatus::Success);
                                                   opened = game;
                                                 });
    return i.FramesUntil([&] { return opened.has_value(); });
  };
  ASSERT_TRUE(open(home));
  bool committed = false;
  home.client.CommitUpdate(*opened, R"({"level":7})", [&](SavedGameStatus s, auto) {
    EXPECT_EQ(s, SavedGameStatus::Success);
    committed = true;
  });
  // The commit has to be confirmed before the laptop opens the slot; otherwise it could still find
  // it empty.
  ASSERT_TRUE(home.FramesUntil([&] { return committed; }));
  ASSERT_TRUE(open(laptop));
  // The outer optional marks that an answer came, the inner one that there was data. An answer
  // without data shows up below as "(none)".
  std::optional<std::optional<std::string>> read;
  laptop.client.ReadBinaryData(*opened, [&](SavedGameStatus, std::optional<std::string> bytes) { read = bytes; });
  ASSERT_TRUE(laptop.FramesUntil([&] { return read.has_value(); }));
  EXPECT_EQ(read->value_or("(none)"), R"({"level":7})");
}

TEST_F(RemoteFixture, ReportsMadeWhileTheServerIsDownWaitInTheStoreAndGoInOrder) {
  Installation game;
  game.SignIn(Address(), "Ann", true);
  // Noted now because the port cannot be asked for once the server is gone.
  const int port = server->Port();
  server.reset();  // down
  game.client.ReportProgress("achievement_fight_5_times", 40);
  game.client.ReportScore("leaderboard_total_fights", 2);
  game.client.ReportProgress("achievement_fight_5_times", 60);
  // Read before a single frame has run, so the reports are stored by the calls themselves. The
  // progress of 60 replaced the 40 in its place, ahead of the score, which leaves two entries from
  // three calls.
  const auto waiting = nlohmann::json::parse(game.store.GetString(RemoteGameServices::kOutboxKey, ""));
  EXPECT_EQ(waiting, nlohmann::json::parse(R"([{"kind":"progress","id":"achievement_fight_5_times","value":60.0},
                                               {"kind":"score","id":"leaderboard_total_fights","value":2}])"));
  // A frame never waits for the server: each runs at once while the request fails on the worker.
  for (int i = 0; i < 30; ++i) {
    const auto start = std::chrono::steady_clock::now();
    game.scheduler.Advance(1.0 / 60.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  }
  // A failed attempt removes nothing from the queue.
  EXPECT_EQ(game.client.WaitingReports(), 2u);

  // Up again on the same port: the retry sends both.
  server::ServerConfig config = TestConfig();
  // The client keeps using the address it signed in with, so the new server has to listen on the
  // same port.
  config.port = port;
  server = std::make_unique<TestServer>(database, config, clock);
  ASSERT_TRUE(game.FramesUntil([&] {
    // Adds a tenth of the retry delay on each turn, so the retry falls due after about ten turns
    // instead of a real wait.
    game.scheduler.Advance(RemoteGameServices::kRetrySeconds / 10);
    return game.client.WaitingReports() == 0;
  }));
  bool refreshed = false;
  game.client.Refresh([&] { refreshed = true; });
  ASSERT_TRUE(game.FramesUntil([&] { return refreshed; }));
  EXPECT_EQ(game.client.AchievementProgress().at("achievement_fight_5_times"), 60.0);
  EXPECT_EQ(game.client.LeaderboardScores().at("leaderboard_total_fights"), 2);
}

TEST_F(RemoteFixture, AStoredSessionSignsBackInAndAnUnknownOneAsksForTheSignInPage) {
  Installation game;
  game.SignIn(Address(), "Ann", true);
  Installation restarted;
  // A new installation given only these three entries acts as the same game after a restart; no
  // password is entered.
  for (const char* key :
       {RemoteGameServices::kAddressKey, RemoteGameServices::kPlayerKey, RemoteGameServices::kTokenKey})
    restarted.store.SetString(key, game.store.GetString(key, ""));
  std::optional<SignInStatus> status;
  restarted.client.Authenticate([&](SignInStatus s) { status = s; });
  ASSERT_TRUE(restarted.FramesUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, SignInStatus::Success);

  restarted.store.SetString(RemoteGameServices::kTokenKey, std::string(64, 'f'));
  status.reset();
  restarted.client.Authenticate([&](SignInStatus s) { status = s; });
  ASSERT_TRUE(restarted.FramesUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, SignInStatus::UiSignInRequired);
  // The refused token is dropped from the store, so a later start does not offer it again.
  EXPECT_FALSE(restarted.store.HasKey(RemoteGameServices::kTokenKey));
  // The two entries that describe the session must not contain the password used at sign-in.
  for (const std::string& key :
       {std::string(RemoteGameServices::kAddressKey), std::string(RemoteGameServices::kPlayerKey)})
    EXPECT_EQ(restarted.store.GetString(key, "").find("password1"), std::string::npos);
}

}  // namespace
}  // namespace vornak::test
