/*
 * Drives a folder-backed sign-in, progress and saved-game client through a scheduler that moves
 * only when a test steps it. A call passes a callback, Frame() lets the answer arrive, and the
 * optional filled by the callback is then inspected, so an empty optional means that no answer
 * came. Progress, scores and slots belong to the signed-in profile, which is why those tests sign
 * in first. Several tests write files straight into the profile's folder or start further clients
 * on the same folder, to check what is kept on disk and not only in memory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/DebugLog.h"
#include "engine/Scheduler.h"
#include "online/LocalGameServices.h"
#include "support/TestScene.h"

namespace vornak::test {
namespace {

// Members are built in this order and destroyed in reverse, so the folder, scheduler and log exist
// before the client that receives them and outlast it. Each test gets its own fixture, hence an
// empty cloud folder.
struct PlatformFixture : ::testing::Test {
  TempDir cloud;
  engine::Scheduler scheduler;
  engine::DebugLog log;
  LocalGameServices client{scheduler, log, cloud.path()};
  // What the sign-in page would answer.
  std::optional<std::string> pick;

  PlatformFixture() {
    log.SetEchoToStderr(false);
    // The lambda reads `pick` when the prompt runs, not when it is installed, so a test can change
    // the player's answer between two sign-ins. An empty `pick` stands for a cancelled page.
    client.SetSignInPrompt([this](auto done) { done(pick); });
  }
  void Frame() { scheduler.Advance(1.0 / 60.0); }
  // Gives back an empty optional when one frame brought no answer. Comparing that with a status
  // fails the test without dereferencing anything.
  std::optional<SignInStatus> SignIn(SignInInteractivity how) {
    std::optional<SignInStatus> result;
    client.Authenticate(how, [&result](SignInStatus status) { result = status; });
    // Even though the prompt answers at once, the status has to wait for a later frame, so a
    // caller is never re-entered from its own call.
    EXPECT_FALSE(result.has_value()) << "answered inside the call";
    Frame();
    return result;
  }
  void SignInNew(const std::string& name) {
    // The page answers with the profile's id, not its name. The result is dereferenced unchecked,
    // so the name must be valid and not yet taken in this cloud folder.
    pick = client.CreateProfile(name)->id;
    // ASSERT_EQ returns from this helper only, which is why it is void; the calling test carries
    // on after a failure here.
    ASSERT_EQ(SignIn(SignInInteractivity::CanPromptAlways), SignInStatus::Success);
  }
  // The callback's parameter types are deduced from the tuple inside the optional, so declaring
  // the optional fixes the signature. The optional is held by reference and must outlive the
  // pending answer; a second answer would replace the first.
  template <typename... A>
  static auto Capture(std::optional<std::tuple<A...>>& into) {
    return [&into](A... values) { into.emplace(values...); };
  }
  // Opens "slot" keeping the longest played version, and reads it, one frame each.
  std::optional<std::tuple<SavedGameStatus, LocalGameServices::SavedGame>> OpenSlot() {
    std::optional<std::tuple<SavedGameStatus, LocalGameServices::SavedGame>> opened;
    client.OpenWithAutomaticConflictResolution("slot", LocalGameServices::DataSource::ReadCacheOrNetwork,
                                               LocalGameServices::ConflictResolutionStrategy::UseLongestPlaytime,
                                               Capture(opened));
    Frame();
    return opened;
  }
  // The outer optional tells whether an answer came, the inner one whether the slot holds data at
  // all.
  std::optional<std::tuple<SavedGameStatus, std::optional<std::string>>> Read(
      const LocalGameServices::SavedGame& game) {
    std::optional<std::tuple<SavedGameStatus, std::optional<std::string>>> read;
    client.ReadBinaryData(game, Capture(read));
    Frame();
    return read;
  }
};

// Only an absolute data home is used. Null, empty and relative values all fall back to the home
// folder, so the cloud folder does not depend on the working directory.
TEST(CloudFolderTest, FollowsTheDataHomeConvention) {
  EXPECT_EQ(LocalGameServices::DefaultFolder("/x/data", "/home/p"), "/x/data/vornak-cloud");
  EXPECT_EQ(LocalGameServices::DefaultFolder(nullptr, "/home/p"), "/home/p/.local/share/vornak-cloud");
  EXPECT_EQ(LocalGameServices::DefaultFolder("", "/home/p"), "/home/p/.local/share/vornak-cloud");
  EXPECT_EQ(LocalGameServices::DefaultFolder("relative", "/home/p"), "/home/p/.local/share/vornak-cloud");
}

TEST(ProfileNameTest, OnlyPlainNamesBecomeProfiles) {
  // Spaces are accepted inside a name but not at its ends; separators, dots and non-ASCII letters
  // are refused. The last two rows mark the length limit: 24 characters pass and 25 do not.
  const std::pair<const char*, bool> cases[] = {{"Ann", true},
                                                {"dark knight_2", true},
                                                {"a-b", true},
                                                {"", false},
                                                {" Ann", false},
                                                {"Ann ", false},
                                                {"../up", false},
                                                {"a/b", false},
                                                {"a\\b", false},
                                                {".", false},
                                                {"é", false},
                                                {"123456789012345678901234", true},
                                                {"1234567890123456789012345", false}};
  for (const auto& [name, valid] : cases) EXPECT_EQ(LocalGameServices::ValidProfileName(name), valid) << name;
}

TEST_F(PlatformFixture, ProfileFoldersNeverCarryThePlayersText) {
  auto profile = client.CreateProfile("Ann");
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->name, "Ann");
  // The id may hold only "p" and lower-case hex digits, so no separator or dot can reach the path
  // built from it. "Ann" itself would fail this check.
  EXPECT_EQ(profile->id.find_first_not_of("p0123456789abcdef"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(cloud.path() / "profiles" / profile->id / "profile.json"));
  EXPECT_FALSE(client.CreateProfile("Ann")) << "a name is taken once";
  EXPECT_FALSE(client.CreateProfile("../Ann"));
  // Neither the duplicate nor the refused name left an entry behind.
  ASSERT_EQ(client.Profiles().size(), 1u);
  EXPECT_EQ(client.Profiles()[0].name, "Ann");
}

TEST_F(PlatformFixture, SilentSignInSucceedsOnlyWithARememberedProfile) {
  // The same empty `pick` gives Canceled below, so the different status here shows that a silent
  // attempt does not count as the player closing the page.
  EXPECT_EQ(SignIn(SignInInteractivity::CanPromptOnce), SignInStatus::UiSignInRequired);
  EXPECT_FALSE(client.IsAuthenticated());

  pick.reset();
  EXPECT_EQ(SignIn(SignInInteractivity::CanPromptAlways), SignInStatus::Canceled);
  EXPECT_FALSE(client.IsAuthenticated());

  SignInNew("Ann");
  EXPECT_TRUE(client.IsAuthenticated());
  EXPECT_EQ(client.CurrentProfile()->name, "Ann");

  // Another installation on the same cloud folder finds the remembered profile.
  LocalGameServices other(scheduler, log, cloud.path());
  // This second client was given no sign-in prompt, so its success has to come from what the
  // folder remembers. It shares the fixture's scheduler, and Frame() therefore serves it too.
  std::optional<SignInStatus> result;
  other.Authenticate(SignInInteractivity::CanPromptOnce, [&result](SignInStatus s) { result = s; });
  EXPECT_FALSE(other.IsAuthenticated()) << "signed in inside the call";
  Frame();
  EXPECT_EQ(result, SignInStatus::Success);
  EXPECT_TRUE(other.IsAuthenticated());

  other.SignOut();
  EXPECT_FALSE(other.IsAuthenticated());
  LocalGameServices third(scheduler, log, cloud.path());
  // `result` still holds Success from the earlier client, so the status expected below also proves
  // that this callback ran.
  third.Authenticate(SignInInteractivity::CanPromptOnce, [&result](SignInStatus s) { result = s; });
  Frame();
  EXPECT_EQ(result, SignInStatus::UiSignInRequired) << "signing out forgets the profile";
}

TEST_F(PlatformFixture, ProgressKeepsTheMaximumAndScoresTheBest) {
  client.ReportProgress("a", 50.0);  // signed out: nobody to keep it for
  SignInNew("Ann");
  // Checked before anything else is reported: the 50 from the signed-out call must not have been
  // saved up for the next player.
  EXPECT_TRUE(client.AchievementProgress().empty());
  client.ReportProgress("a", 40.0);
  client.ReportProgress("a", 60.0);
  client.ReportProgress("a", 20.0);
  // Progress is a percentage and is capped, so 250 is kept as 100. For "a" the reports 40, 60, 20
  // leave 60, and for the board 7 then 3 leaves 7.
  client.ReportProgress("b", 250.0);
  client.ReportScore("board", 7);
  client.ReportScore("board", 3);
  EXPECT_EQ(client.AchievementProgress(), (std::map<std::string, double>{{"a", 60.0}, {"b", 100.0}}));
  EXPECT_EQ(client.LeaderboardScores(), (std::map<std::string, int64_t>{{"board", 7}}));
}

TEST_F(PlatformFixture, AnUnreadableAchievementFileIsSetAsideNotOverwritten) {
  SignInNew("Ann");
  const auto folder = *client.CurrentProfileFolder();
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the client reads the file.
  std::ofstream(folder / "achievements.json") << "{not json";
  client.ReportProgress("a", 10.0);
  // The unreadable file counts as no earlier progress, so the new report is kept on its own
  // instead of being lost.
  EXPECT_EQ(client.AchievementProgress(), (std::map<std::string, double>{{"a", 10.0}}));
  std::ifstream aside(folder / "achievements.json.unreadable");
  std::string kept((std::istreambuf_iterator<char>(aside)), {});
  EXPECT_EQ(kept, "{not json");
}

TEST_F(PlatformFixture, SavedGamesOpenReadAndCommitOnLaterFrames) {
  using Meta = LocalGameServices::SavedGame;
  std::optional<std::tuple<SavedGameStatus, Meta>> opened;
  const auto source = LocalGameServices::DataSource::ReadCacheOrNetwork;
  const auto longest = LocalGameServices::ConflictResolutionStrategy::UseLongestPlaytime;
  // Nobody is signed in yet. The refusal still arrives through the callback on a later frame, like
  // a success.
  client.OpenWithAutomaticConflictResolution("slot", source, longest, Capture(opened));
  Frame();
  EXPECT_EQ(std::get<0>(*opened), SavedGameStatus::AuthenticationError);

  SignInNew("Ann");
  // Cleared before each reuse, so that an answer left from the previous call cannot pass for the
  // new one.
  opened.reset();
  client.OpenWithAutomaticConflictResolution("../slot", source, longest, Capture(opened));
  Frame();
  EXPECT_EQ(std::get<0>(*opened), SavedGameStatus::BadInputError);

  opened.reset();
  client.OpenWithAutomaticConflictResolution("slot", source, longest, Capture(opened));
  EXPECT_FALSE(opened);
  Frame();
  ASSERT_EQ(std::get<0>(*opened), SavedGameStatus::Success);
  // This one handle serves the first read, both commits with their reads, and the commit refused
  // after signing out.
  const Meta game = std::get<1>(*opened);

  std::optional<std::tuple<SavedGameStatus, std::optional<std::string>>> read;
  client.ReadBinaryData(game, Capture(read));
  Frame();
  EXPECT_EQ(std::get<0>(*read), SavedGameStatus::Success);
  EXPECT_FALSE(std::get<1>(*read)) << "never committed: no data";

  // The empty string must come back as present but empty, unlike the never-committed slot above.
  // The second value has 14 written characters, and the length 15 also takes in the literal's
  // closing zero; with the newline, the control byte and 0xff it shows that contents are kept byte
  // for byte and need not be text.
  for (std::string bytes : {std::string(""), std::string("{\"level\":3}\n\x01\xff", 15)}) {
    std::optional<std::tuple<SavedGameStatus, Meta>> committed;
    client.CommitUpdate(game, bytes, Capture(committed));
    EXPECT_FALSE(committed);
    Frame();
    EXPECT_EQ(std::get<0>(*committed), SavedGameStatus::Success);
    read.reset();
    client.ReadBinaryData(game, Capture(read));
    Frame();
    // An absent value does not equal an empty string, so the first round fails if an empty save is
    // read back as no save.
    EXPECT_EQ(std::get<1>(*read), bytes);
  }

  client.SignOut();
  std::optional<std::tuple<SavedGameStatus, Meta>> committed;
  // A handle obtained while signed in gives no right to write afterwards; the session is checked
  // again at the commit.
  client.CommitUpdate(game, "x", Capture(committed));
  Frame();
  EXPECT_EQ(std::get<0>(*committed), SavedGameStatus::AuthenticationError);
}

TEST_F(PlatformFixture, OpeningKeepsTheVersionWithTheLongestPlayedTime) {
  SignInNew("Ann");
  // The version played for 90 seconds is second in the list and has the lower "saved" value, so
  // neither list order nor the latest save could pick it by accident.
  nlohmann::json versions = nlohmann::json::array(
      {{{"data", "c2hvcnQ="}, {"played", 10.0}, {"saved", 3}}, {{"data", "bG9uZw=="}, {"played", 90.0}, {"saved", 1}}});
  // Written after signing in, because the profile's folder is needed, and before the slot is
  // opened.
  std::ofstream(*client.CurrentProfileFolder() / "saved-slot.json") << nlohmann::json{{"versions", versions}}.dump();
  const auto opened = OpenSlot();
  ASSERT_EQ(std::get<0>(*opened), SavedGameStatus::Success);
  EXPECT_EQ(std::get<1>(*opened).playedSeconds, 90.0);
  const auto read = Read(std::get<1>(*opened));
  EXPECT_EQ(std::get<1>(*read), "long");
}

// Valid JSON of the wrong shape is kept aside like a file that is no JSON at all; the slot then
// opens empty and the next commit writes a new file beside the kept one.
TEST_F(PlatformFixture, ASavedGameThatIsNotARecordIsSetAsideLikeACorruptOne) {
  SignInNew("Ann");
  const auto folder = *client.CurrentProfileFolder();
  // Each text breaks at a different depth: the syntax, the outer type, the list, an entry, the
  // type of "data", its encoding, the type of "played", and a fractional "saved".
  for (const char* content :
       {"{not json", "[1, 2]", R"({"versions": 5})", R"({"versions": [7]})", R"({"versions": [{"data": 5}]})",
        R"({"versions": [{"data": "not base64!"}]})", R"({"versions": [{"data": "bG9uZw==", "played": "long"}]})",
        R"({"versions": [{"data": "bG9uZw==", "saved": 1.5}]})"}) {
    SCOPED_TRACE(content);
    // Removes the file kept by the previous round, so the comparison below can only see this
    // round's text. Removing a missing file is no error.
    std::filesystem::remove(folder / "saved-slot.json.unreadable");
    std::ofstream(folder / "saved-slot.json") << content;
    const auto opened = OpenSlot();
    // The caller sees an ordinary success with no data, the same as for a slot that was never
    // committed.
    ASSERT_EQ(std::get<0>(*opened), SavedGameStatus::Success);
    const auto read = Read(std::get<1>(*opened));
    EXPECT_EQ(std::get<0>(*read), SavedGameStatus::Success);
    EXPECT_EQ(std::get<1>(*read), std::nullopt);
    std::ifstream aside(folder / "saved-slot.json.unreadable");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), content);
    // The bad file was moved, not copied, so the next open does not meet it again.
    EXPECT_FALSE(std::filesystem::exists(folder / "saved-slot.json"));
  }
}

TEST(SavedGameStatusTest, NamesTheFourFailuresAndNumbersTheRest) {
  EXPECT_EQ(SavedGameStatusName(SavedGameStatus::TimeoutError), "TimeoutError");
  EXPECT_EQ(SavedGameStatusName(SavedGameStatus::InternalError), "InternalError");
  EXPECT_EQ(SavedGameStatusName(SavedGameStatus::AuthenticationError), "AuthenticationError");
  EXPECT_EQ(SavedGameStatusName(SavedGameStatus::BadInputError), "BadInputError");
  // A value without a name of its own is printed as its number, sign included.
  EXPECT_EQ(SavedGameStatusName(static_cast<SavedGameStatus>(-7)), "-7");
}

}  // namespace
}  // namespace vornak::test
