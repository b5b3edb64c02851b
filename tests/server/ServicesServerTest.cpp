/*
 * Exercises the game services over real HTTP, from sign-up to migrations, and then the parsing of
 * the server's command line. Most tests run once per database engine: they sign players up, send
 * requests with the session token, and compare statuses and JSON. Some open the database directly
 * to see what was stored. Time moves only when a test advances the shared clock, so expiry, waits
 * and tie-breaks are exact to the millisecond.
 */
#include <gtest/gtest.h>

#include "server/Security.h"
#include "server/ServerFixture.h"
#include "server/ServerOptions.h"

namespace vornak::test {
namespace {

using nlohmann::json;

constexpr const char* kBoard = "leaderboard_total_fights";
// Goes after a player's path and names one saved game. Adding "/open" or "/versions/N" reaches its
// other requests.
constexpr const char* kSave = "/saved-games/vornak_savedata";

// Player names have no character a path must escape but the space.
std::string Player(std::string name) {
  // The search goes on from the replaced spot and ends because "%20" holds no space: "dark
  // knight_2" becomes "dark%20knight_2".
  for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at)) name.replace(at, 1, "%20");
  return "/v1/players/" + name;
}

TEST_P(ServerTest, SignUpThenSignInGivesASessionForThatName) {
  EXPECT_EQ(client->SignUp("Ann").status, 201);
  EXPECT_EQ(client->SignUp("Ann").status, 409) << "a name is taken once";
  const std::string token = client->SignIn("Ann");
  // The path names no player, so the name in the reply can come only from the token.
  Reply me = client->Send("GET", "/v1/session", nullptr, token);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["name"], "Ann");
}

TEST_P(ServerTest, NamesFollowTheProfileNameRuleAndPasswordsHaveALength) {
  // Spaces may stand inside a name but not at its ends, and 24 characters is the longest accepted.
  // The accepted names all differ, so none of them runs into the 409 for a taken name.
  const std::pair<std::string, int> names[] = {{"dark knight_2", 201},
                                               {"a-b", 201},
                                               {"", 400},
                                               {" Ann", 400},
                                               {"Ann ", 400},
                                               {"../up", 400},
                                               {"a'; DROP--", 400},
                                               {std::string(25, 'x'), 400},
                                               {std::string(24, 'y'), 201}};
  for (const auto& [name, status] : names) EXPECT_EQ(client->SignUp(name).status, status) << name;
  // Bob is refused each time and so never exists, which keeps a taken name from being the reason
  // for a refusal.
  EXPECT_EQ(client->SignUp("Bob", "short").status, 400);
  EXPECT_EQ(client->SignUp("Bob", std::string(129, 'p')).status, 400);
  EXPECT_EQ(client->Send("POST", "/v1/accounts", {{"name", "Bob"}}).status, 400) << "no password";
  EXPECT_EQ(client->SendRaw("POST", "/v1/accounts", "not json", std::nullopt).status, 400);
}

TEST_P(ServerTest, AWrongPasswordOrUnknownNameIsRefused) {
  client->SignUp("Ann");
  // A wrong password and an unknown name get the same status, so it does not tell whether an
  // account exists.
  EXPECT_EQ(client->SignIn("Ann", "password2"), "status 401");
  EXPECT_EQ(client->SignIn("Nobody"), "status 401");
  // A token has 64 characters, while a failure comes back from SignIn as the short text "status
  // N". The size alone tells them apart.
  EXPECT_EQ(client->SignIn("Ann").size(), 64u);
}

TEST_P(ServerTest, OnlyASlowHashOfThePasswordAndADigestOfTheTokenAreKept) {
  client->SignUp("Ann", "correct horse");
  const std::string token = client->SignIn("Ann", "correct horse");
  // A second connection reads the same tables the running server writes.
  auto db = database->Open();
  const std::string hash = db->Run("SELECT password_hash FROM accounts", {}).rows.at(0).Text(0);
  // rfind from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_EQ(hash.find("correct horse"), std::string::npos);
  const auto sessions = db->Run("SELECT token_hash FROM sessions", {}).rows;
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_NE(sessions[0].Text(0), token);
  // The digest depends on the token alone, so the same token gives the same stored value again.
  EXPECT_EQ(sessions[0].Text(0), server::TokenDigest(token));
}

TEST_P(ServerTest, EveryRequestButSignUpAndSignInNeedsALiveToken) {
  client->SignUp("Ann");
  const std::string token = client->SignIn("Ann");
  std::string forged = token;
  // Changing one character keeps the length, so only the token's value is wrong.
  forged[0] = forged[0] == 'a' ? 'b' : 'a';
  const std::pair<std::string, std::string> requests[] = {
      {"GET", "/v1/session"},
      {"GET", Player("Ann") + "/achievements"},
      {"GET", Player("Ann") + "/scores"},
      {"GET", std::string("/v1/leaderboards/") + kBoard},
      {"GET", Player("Ann") + "/inbox"},
      {"POST", Player("Ann") + kSave + "/open"},
  };
  // The three tries are no header, a header with an unknown token, and a header with nothing after
  // "Bearer".
  for (const auto& [method, path] : requests) {
    EXPECT_EQ(client->Send(method, path).status, 401) << method << ' ' << path << " without a token";
    EXPECT_EQ(client->Send(method, path, nullptr, forged).status, 401) << method << ' ' << path << " forged";
    EXPECT_EQ(client->Send(method, path, nullptr, "").status, 401) << method << ' ' << path << " empty";
  }
  EXPECT_EQ(client->Send("GET", "/v1/session", nullptr, token).status, 200);
  // The clock counts milliseconds and the setting seconds. The session was made at the old clock
  // value, so this lands exactly on its end, and that moment already counts as expired.
  clock += TestConfig().sessionSeconds * 1000;
  EXPECT_EQ(client->Send("GET", "/v1/session", nullptr, token).status, 401) << "expired";

  const std::string again = client->SignIn("Ann");
  // Signing out ends the token at once, although the clock has not moved since it was given.
  EXPECT_EQ(client->Send("DELETE", "/v1/session", nullptr, again).status, 200);
  EXPECT_EQ(client->Send("GET", "/v1/session", nullptr, again).status, 401) << "signed out";
}

TEST_P(ServerTest, APlayerTouchesOnlyTheirOwnSavedGamesInboxAndProgress) {
  client->SignUp("Ann");
  client->SignUp("Bob");
  const std::string ann = client->SignIn("Ann");
  const std::string bob = client->SignIn("Bob");
  // Ann's saved game must exist before Bob tries, so that his requests are refused for whose it is
  // and not because there is nothing there. The commit on base 0 becomes version 1, which the
  // cases below name.
  ASSERT_EQ(client->Send("POST", Player("Ann") + kSave + "/open", {{"strategy", "longest-playtime"}}, ann).status, 200);
  ASSERT_EQ(client->Send("PUT", Player("Ann") + kSave, {{"base", 0}, {"played", 0}, {"data", "c2VjcmV0"}}, ann).status,
            200);
  struct Case {
    std::string method, path;
    json body;
  };
  const Case cases[] = {
      {"POST", Player("Ann") + kSave + "/open", {{"strategy", "longest-playtime"}}},
      {"GET", Player("Ann") + kSave + "/versions/1", nullptr},
      {"PUT", Player("Ann") + kSave, {{"base", 1}, {"played", 0}, {"data", "Ym9i"}}},
      {"GET", Player("Ann") + "/inbox", nullptr},
      {"DELETE", Player("Ann") + "/inbox?upto=100", nullptr},
      {"GET", Player("Ann") + "/achievements", nullptr},
      {"PUT", Player("Ann") + "/achievements/achievement_fight_5_times", {{"progress", 100}}},
      {"GET", Player("Ann") + "/scores", nullptr},
      {"PUT", Player("Ann") + "/scores/" + kBoard, {{"score", 1000}}},
  };
  // The status is 403 and not 401 because Bob's token is valid: he is known, but the path is not
  // his.
  for (const Case& c : cases)
    EXPECT_EQ(client->Send(c.method, c.path, c.body, bob).status, 403) << c.method << ' ' << c.path;
  Reply read = client->Send("GET", Player("Ann") + kSave + "/versions/1", nullptr, ann);
  EXPECT_EQ(read.body["data"], "c2VjcmV0") << "Bob's attempt changed nothing";
  EXPECT_TRUE(client->Send("GET", Player("Ann") + "/scores", nullptr, ann).body.empty());
}

TEST_P(ServerTest, ProgressNeverGoesDownAndAScoreIsKeptOnlyWhenItBeatsTheBest) {
  client->SignUp("Ann");
  const std::string t = client->SignIn("Ann");
  const std::string achievement = Player("Ann") + "/achievements/achievement_fight_50_times";
  EXPECT_EQ(client->Send("PUT", achievement, {{"progress", 50}}, t).body["progress"], 50.0);
  // A lower value is no error. The reply carries the 50 that stays stored.
  EXPECT_EQ(client->Send("PUT", achievement, {{"progress", 20}}, t).body["progress"], 50.0);
  // The range ends at 100, so 100.5 is refused and not cut down to fit.
  for (double bad : {-1.0, 100.5, 1e300})
    EXPECT_EQ(client->Send("PUT", achievement, {{"progress", bad}}, t).status, 400);
  // A number written as a string is refused, not converted.
  EXPECT_EQ(client->Send("PUT", achievement, {{"progress", "60"}}, t).status, 400);
  EXPECT_EQ(client->Send("GET", Player("Ann") + "/achievements", nullptr, t).body,
            (json{{"achievement_fight_50_times", 50.0}}));

  const std::string score = Player("Ann") + "/scores/" + kBoard;
  EXPECT_EQ(client->Send("PUT", score, {{"score", 40}}, t).body, (json{{"best", 40}, {"kept", true}}));
  EXPECT_EQ(client->Send("PUT", score, {{"score", 12}}, t).body, (json{{"best", 40}, {"kept", false}}));
  // An equal score is not kept either, so repeating a best score does not replace the entry
  // already there.
  EXPECT_EQ(client->Send("PUT", score, {{"score", 40}}, t).body, (json{{"best", 40}, {"kept", false}}));
  EXPECT_EQ(client->Send("PUT", score, {{"score", -5}}, t).status, 400);
  EXPECT_EQ(client->Send("PUT", score, {{"score", 2.5}}, t).status, 400);
  EXPECT_EQ(client->Send("PUT", Player("Ann") + "/scores/bad'id", {{"score", 1}}, t).status, 400);
  EXPECT_EQ(client->Send("GET", Player("Ann") + "/scores", nullptr, t).body, (json{{kBoard, 40}}));
}

TEST_P(ServerTest, TheBoardOrdersByScoreThenByWhoReachedItFirst) {
  // Cid and Dee tie at 30, and Cid comes earlier in this list, so only the time of the score can
  // put Cid first.
  const std::pair<const char*, int64_t> players[] = {{"Cid", 30}, {"Ann", 50}, {"Dee", 30}, {"Bob", 70}, {"Eve", 10}};
  std::map<std::string, std::string> tokens;
  for (const auto& [name, score] : players) {
    client->SignUp(name);
    tokens[name] = client->SignIn(name);
    // Each score gets its own time. Without the step the tie would have no earlier side.
    clock += 1000;
    client->Send("PUT", Player(name) + "/scores/" + kBoard, {{"score", score}}, tokens[name]);
  }
  const std::string t = tokens["Eve"];
  Reply top = client->Send("GET", std::string("/v1/leaderboards/") + kBoard + "?top=3", nullptr, t);
  EXPECT_EQ(top.body["entries"], (json{{{"rank", 1}, {"name", "Bob"}, {"score", 70}},
                                       {{"rank", 2}, {"name", "Ann"}, {"score", 50}},
                                       {{"rank", 3}, {"name", "Cid"}, {"score", 30}}}));
  // Ranks are positions and are not shared: Cid is 3 and Dee 4 with the same score.
  const std::pair<const char*, int> ranks[] = {{"Bob", 1}, {"Ann", 2}, {"Cid", 3}, {"Dee", 4}, {"Eve", 5}};
  for (const auto& [name, rank] : ranks) {
    Reply r = client->Send("GET", std::string("/v1/leaderboards/") + kBoard + "/players/" + name, nullptr, t);
    EXPECT_EQ(r.body["rank"], rank) << name;
  }
  // Cid climbs past Ann; Dee ties Cid's old score later than Cid reached it.
  client->Send("PUT", Player("Cid") + "/scores/" + kBoard, {{"score", 60}}, tokens["Cid"]);
  // The order is now Bob 70, Cid 60, Ann 50, Dee 30, Eve 10, and around=1 gives one neighbour on
  // each side of Ann.
  Reply around = client->Send("GET", std::string("/v1/leaderboards/") + kBoard + "/players/Ann?around=1", nullptr, t);
  EXPECT_EQ(around.body["rank"], 3);
  EXPECT_EQ(around.body["entries"], (json{{{"rank", 2}, {"name", "Cid"}, {"score", 60}},
                                          {{"rank", 3}, {"name", "Ann"}, {"score", 50}},
                                          {{"rank", 4}, {"name", "Dee"}, {"score", 30}}}));
  // An unknown player is a 404, while asking for 101 entries is a bad request and is not shortened
  // to a limit.
  EXPECT_EQ(client->Send("GET", std::string("/v1/leaderboards/") + kBoard + "/players/Zed", nullptr, t).status, 404);
  EXPECT_EQ(client->Send("GET", std::string("/v1/leaderboards/") + kBoard + "?top=101", nullptr, t).status, 400);
}

TEST_P(ServerTest, TwoCommitsFromOneOpenVersionAreSettledByTheStrategyAtTheNextOpen) {
  client->SignUp("Ann");
  const std::string phone = client->SignIn("Ann");
  // A second sign-in does not end the first session. Both tokens are used side by side below, as
  // two devices of one player.
  const std::string laptop = client->SignIn("Ann");
  const std::string save = Player("Ann") + kSave;
  auto open = [&](const std::string& token, const char* strategy) {
    return client->Send("POST", save + "/open", {{"strategy", strategy}}, token).body;
  };
  // The base is the version that open returned. It tells the server which state the device had
  // when it started playing.
  auto commit = [&](const std::string& token, int64_t base, double played, const std::string& data) {
    return client->Send("PUT", save, {{"base", base}, {"played", played}, {"data", server::EncodeBase64(data)}}, token);
  };
  // Before any commit the data is null, which reads as "(none)". Otherwise the data must be valid
  // base64, since the decoded result is used without a check.
  auto read = [&](const std::string& token, const json& opened) {
    json data =
        client->Send("GET", save + "/versions/" + std::to_string(opened["version"].get<int64_t>()), nullptr, token)
            .body["data"];
    return data.is_null() ? std::string("(none)") : *server::DecodeBase64(data.get<std::string>());
  };

  const json first = open(phone, "longest-playtime");
  EXPECT_EQ(first["version"], 0);
  EXPECT_EQ(read(phone, first), "(none)");
  EXPECT_EQ(commit(phone, 0, 10, "one").body["conflict"], false);

  // Both devices open before either commits, so they hold the same base version.
  const json a = open(phone, "longest-playtime");
  const json b = open(laptop, "longest-playtime");
  EXPECT_EQ(read(laptop, b), "one");
  EXPECT_EQ(commit(phone, a["version"], 50, "phone").body["conflict"], false);
  // The laptop's base is no longer the current version. Its save is still stored, but marked as a
  // conflict and left for the next open.
  EXPECT_EQ(commit(laptop, b["version"], 20, "laptop").body["conflict"], true) << "the phone committed in between";

  // Played time 50 beats 20, so the phone's save wins even though the laptop is the one that
  // opens.
  const json settled = open(laptop, "longest-playtime");
  EXPECT_EQ(settled["played"], 50.0);
  EXPECT_EQ(read(laptop, settled), "phone");
  // Settling leaves only the winner; the loser and the older version are gone.
  EXPECT_EQ(database->Open()->Run("SELECT COUNT(*) FROM saved_game_versions", {}).rows[0].Int(0), 1);

  // The same race settled by the most recent save.
  const json c = open(phone, "most-recently-saved");
  const json d = open(laptop, "most-recently-saved");
  commit(laptop, d["version"], 5, "laptop again");
  // The step makes the phone's save the later one. It is also the second commit on the same base,
  // so this time the winner comes from the conflicting side.
  clock += 1000;
  commit(phone, c["version"], 90, "phone again");
  EXPECT_EQ(read(phone, open(phone, "most-recently-saved")), "phone again");

  // A commit does not create a saved game. It has to be opened once first, and until then the
  // answer is 409.
  EXPECT_EQ(
      client
          ->Send("PUT", Player("Ann") + "/saved-games/never_opened", {{"base", 0}, {"played", 0}, {"data", ""}}, phone)
          .status,
      409);
  EXPECT_EQ(client->Send("POST", save + "/open", {{"strategy", "newest"}}, phone).status, 400);
  EXPECT_EQ(commit(phone, 0, 0, "x").status, 200) << "a stale base is kept as a conflict, never lost";
}

TEST_P(ServerTest, APushMessageReachesItsPlayerOnceWithTheRealSender) {
  client->SignUp("Ann");
  client->SignUp("Bob");
  const std::string ann = client->SignIn("Ann");
  const std::string bob = client->SignIn("Bob");
  // The text would end an SQL string if it were pasted into a statement. It must come back
  // unchanged, as plain data.
  const std::string tricky = "'); DELETE FROM inbox; --";
  // The sender is taken from the token, so the "from" in the body has no effect and Bob sees
  // "Ann".
  EXPECT_EQ(client->Send("POST", Player("Bob") + "/inbox", {{"body", tricky}, {"from", "Admin"}}, ann).status, 202);
  EXPECT_EQ(client->Send("POST", Player("Nobody") + "/inbox", {{"body", "x"}}, ann).status, 404);
  // A refused message leaves no trace: the inbox below holds only the first one.
  EXPECT_EQ(client->Send("POST", Player("Bob") + "/inbox", {{"body", std::string(1001, 'x')}}, ann).status, 413);

  Reply inbox = client->Send("GET", Player("Bob") + "/inbox", nullptr, bob);
  ASSERT_EQ(inbox.body["messages"].size(), 1u);
  EXPECT_EQ(inbox.body["messages"][0]["from"], "Ann");
  EXPECT_EQ(inbox.body["messages"][0]["body"], tricky);
  const int64_t seq = inbox.body["messages"][0]["seq"];
  // The bound is inclusive, so the message with this very number is deleted too.
  EXPECT_EQ(client->Send("DELETE", Player("Bob") + "/inbox?upto=" + std::to_string(seq), nullptr, bob).status, 200);
  EXPECT_TRUE(client->Send("GET", Player("Bob") + "/inbox", nullptr, bob).body["messages"].empty());
}

TEST_P(ServerTest, AFullInboxRefusesMore) {
  server::ServerConfig config = TestConfig();
  config.limits.maxInbox = 2;
  // The limit is handed to the store when a server is built, so a changed config takes effect only
  // through a restart.
  Restart(config);
  client->SignUp("Ann");
  const std::string ann = client->SignIn("Ann");
  for (int status : {202, 202, 409})
    EXPECT_EQ(client->Send("POST", Player("Ann") + "/inbox", {{"body", "hi"}}, ann).status, status);
}

TEST_P(ServerTest, RepeatedFailedSignInsAreSlowedForTheAccountAcrossServerProcesses) {
  client->SignUp("Ann");
  auto other = Another();
  // The second server has its own pool and port but shares the database and the clock.
  TestClient second(other->Port());
  // The first server sees attempts 0, 2 and 4 and the second 1 and 3, so the count of five is
  // reached only if both keep it in the database.
  for (int i = 0; i < 5; ++i) EXPECT_EQ((i % 2 ? second : *client).SignIn("Ann", "wrong pass"), "status 401");
  // The sixth attempt waits a second, whichever process it reaches and even with the right password.
  Reply slowed = second.Send("POST", "/v1/sessions", {{"name", "Ann"}, {"password", "password1"}});
  EXPECT_EQ(slowed.status, 429);
  EXPECT_EQ(slowed.retryAfter, "1");
  // A refused attempt does not lengthen the wait: one second after the fifth failure the next
  // password is looked at again.
  EXPECT_EQ(client->SignIn("Ann"), "status 429");
  clock += 1000;
  // This sixth failure doubles the wait from 1000 to 2000 ms.
  EXPECT_EQ(client->SignIn("Ann", "wrong again"), "status 401");
  clock += 1999;
  EXPECT_EQ(second.SignIn("Ann"), "status 429") << "the wait doubled";
  // Together with the 1999 ms before, this makes exactly 2000 ms, and the attempt is let through
  // at that moment.
  clock += 1;
  EXPECT_EQ(second.SignIn("Ann").size(), 64u);
  EXPECT_EQ(client->SignIn("Ann", "wrong pass"), "status 401") << "a success starts the count again";
}

TEST_P(ServerTest, RepeatedFailedSignInsAreSlowedForTheAddress) {
  // Each name is tried once, so no account gathers enough failures to be slowed by itself. What
  // the attempts share is the address.
  for (int i = 0; i < 20; ++i) client->SignIn("guess" + std::to_string(i), "password1");
  client->SignUp("Fresh");
  // The account is new and the password right, so the wait comes from the address alone.
  EXPECT_EQ(client->SignIn("Fresh"), "status 429") << "twenty failures from this address";
  clock += 60 * 60 * 1000;
  EXPECT_EQ(client->SignIn("Fresh").size(), 64u) << "the count is forgotten after an hour";
}

TEST_P(ServerTest, BodiesAndSavedGamesHaveASizeLimit) {
  server::ServerConfig config = TestConfig();
  // The limit counts decoded bytes. 2001 bytes make 2668 characters of base64, well below the 8000
  // of the body limit, so the 413 below comes from the saved game's own limit.
  config.maxSavedGameBytes = 2000;
  config.maxBodyBytes = 8000;
  Restart(config);
  client->SignUp("Ann");
  const std::string t = client->SignIn("Ann");
  const std::string save = Player("Ann") + kSave;
  client->Send("POST", save + "/open", {{"strategy", "longest-playtime"}}, t);
  auto commit = [&](size_t bytes) {
    return client
        ->Send("PUT", save, {{"base", 0}, {"played", 0}, {"data", server::EncodeBase64(std::string(bytes, 'x'))}}, t)
        .status;
  };
  EXPECT_EQ(commit(2001), 413);
  // The refused commit made no version, so base 0 is still current here.
  EXPECT_EQ(commit(2000), 200);
  // Blank text is not JSON either, but the size is checked first, so the answer is 413 and not
  // 400.
  EXPECT_EQ(client->SendRaw("POST", "/v1/accounts", std::string(9000, ' '), std::nullopt).status, 413);
  EXPECT_EQ(client->Send("PUT", save, {{"base", 1}, {"played", 0}, {"data", "not base64!"}}, t).status, 400);
}

TEST_P(ServerTest, MigrationsRunOnceAndANewerSchemaIsRefused) {
  auto db = database->Open();
  // The fixture's server has already migrated this database, so the second run finds nothing to do
  // and still returns the version.
  EXPECT_EQ(server::Migrate(*db), server::LatestSchemaVersion());
  // The table holds one row per migration, so a repeated run would show up as extra rows.
  EXPECT_EQ(db->Run("SELECT COUNT(*) FROM schema_migrations", {}).rows[0].Int(0), server::LatestSchemaVersion());
  // A version above the latest known one stands for a database written by a newer server, and
  // Migrate throws instead of working on it.
  db->Run("INSERT INTO schema_migrations (version, applied_at) VALUES (999, 0)", {});
  EXPECT_THROW(server::Migrate(*db), server::SqlError);
}

// Runs each ServerTest once per engine, with the engine's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ServerTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

TEST(ServerOptionsTest, EveryOptionIsDocumentedAndBadValuesNamed) {
  const std::string help = server::HelpText();
  EXPECT_NE(help.find("--help"), std::string::npos);
  const std::pair<const char*, const char*> options[] = {
      {"--data", "x.db"},           {"--database", "postgresql://x/y"},
      {"--listen", "0.0.0.0"},      {"--port", "9000"},
      {"--cert", "c.pem"},          {"--key", "k.pem"},
      {"--threads", "16"},          {"--max-body-bytes", "2048"},
      {"--session-hours", "24"},    {"--pwhash-ops", "3"},
      {"--pwhash-mem-kib", "8192"}, {"--signin-free-failures", "3"},
      {"--signin-delay-ms", "50"},  {"--max-save-bytes", "4096"},
      {"--max-saved-games", "4"},   {"--max-inbox", "10"}};
  // Each option is looked up in the help and then parsed by itself, so an error points to one
  // option.
  for (const auto& [option, value] : options) {
    EXPECT_NE(help.find(option), std::string::npos) << option << " is not in the help";
    // The nullptr passed to the parser below means that the environment gives no database address.
    std::vector<std::string> args = {option, value};
    const std::string name = option;
    if (name == "--cert") args.insert(args.end(), {"--key", "k.pem"});  // the two come together
    if (name == "--key") args.insert(args.end(), {"--cert", "c.pem"});
    EXPECT_NO_THROW(server::ParseServerOptions(args, nullptr)) << option;
  }
  // Returns the error text, so the checks cover the wording as well. Another type of exception is
  // not caught and fails the test.
  auto fails = [](std::vector<std::string> args) {
    try {
      server::ParseServerOptions(args, nullptr);
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(fails({"--port", "70000"}), "--port needs a whole number from 0 to 65535, not '70000'");
  EXPECT_EQ(fails({"--nope", "1"}), "unknown option --nope (try --help)");
  EXPECT_EQ(fails({"--data", "a.db", "--database", "postgresql://h/d"}),
            "--data and --database name two databases: give one");
  EXPECT_EQ(fails({"--database", "mysql://h/d"}), "--database takes a postgresql:// address");
  EXPECT_EQ(fails({"--cert", "c.pem"}), "HTTPS needs both --cert and --key");
  EXPECT_EQ(server::ParseServerOptions({}, "postgresql://env/db").databaseUrl, "postgresql://env/db");
  // A database given as an option overrides the one from the environment. Only two options
  // together are an error, as checked above.
  EXPECT_EQ(server::ParseServerOptions({"--data", "x.db"}, "postgresql://env/db").databaseUrl, "");
}

}  // namespace
}  // namespace vornak::test
