// A player action is saved whole: the game is stopped at each stage of the action's commit (before
// it, between it and the file replace, between the two file replaces) and restarted; what it then
// holds is exactly the state before the action or the one after it, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/MainScene.h"
#include "engine/PreferenceStore.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using Stage = engine::PreferenceStore::CommitStage;

struct CrashCase {
  const char* name;
  std::vector<std::string> setup;    // the saved game the action starts from
  std::vector<std::string> prelude;  // after every start: the way to the page of the action
  std::string action;                // the one tap whose commit is cut short
  const char* shows = "";            // in the state after it: the action did what the case says
};

const std::vector<std::string> kStart = {"set tos 1",      "set level 20", "set gold 50000",
                                         "set energy 400", "set hp 8100",  "wait 2"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Two short swords (one upgraded to +1) and a buckler in the backpack.
std::vector<std::string> Stocked() {
  return Join(kStart, {"tap StartMenuGUI/Menu/Shop", "wait 1", "tap ShopGUI/Content/Shop/Offer/Scroll/Grid/0",
                       "tap DialogPopup/Panel/Button", "tap ShopGUI/Content/Shop/Offer/Scroll/Grid/0",
                       "tap DialogPopup/Panel/Button", "tap ShopGUI/Content/Shop/Offer/Scroll/Grid/1",
                       "tap DialogPopup/Panel/Button", "back", "wait 1", "tap StartMenuGUI/Menu/Blacksmith", "wait 1",
                       "tap BlacksmithGUI/Content/Blacksmith/Backpack/Scroll/Grid/1", "tap DialogPopup/Panel/Button",
                       "tap DialogPopup/Panel/Close", "back", "wait 1"});
}

std::vector<std::string> Page(const char* button) {
  return {"wait 2", std::string("tap StartMenuGUI/Menu/") + button, "wait 1"};
}

std::vector<CrashCase> Cases() {
  const std::string equipment = "EQGUI/Content/Equipment/";
  std::vector<std::string> equipped = Join(Stocked(), Page("Equipment"));
  equipped =
      Join(equipped, {"tap " + equipment + "Backpack/Scroll/Grid/0", "tap DialogPopup/Panel/Button", "back", "wait 1"});
  return {
      {"buy", kStart, Join(Page("Shop"), {"tap ShopGUI/Content/Shop/Offer/Scroll/Grid/0"}),
       "tap DialogPopup/Panel/Button", R"("backpack":[{"id":"short_sword")"},
      {"sell", Stocked(), Join(Page("Shop"), {"tap ShopGUI/Content/Shop/Backpack/Scroll/Grid/2"}),
       "tap DialogPopup/Panel/Button"},
      {"equip", Stocked(), Join(Page("Equipment"), {"tap " + equipment + "Backpack/Scroll/Grid/1"}),
       "tap DialogPopup/Panel/Button"},
      {"unequip", equipped, Join(Page("Equipment"), {"tap " + equipment + "Worn/Slots/Sword"}),
       "tap DialogPopup/Panel/Button"},
      {"swap", equipped, Join(Page("Equipment"), {"tap " + equipment + "Backpack/Scroll/Grid/0"}),
       "tap DialogPopup/Panel/Button"},
      {"fight that levels up",
       {"set tos 1", "set hp 45", "set energy 400", "set exp 190", "wait 2"},
       Page("Monsters"),
       "tap MonstersGUI/Content/Monsters/List/Viewport/Grid/0",
       R"("level":2,)"},
      {"ruins drop", kStart, Page("Quests"), "tap QuestsGUI/Content/Quests/Ruins/Explore", R"("backpack":[{)"},
      {"task completion",
       Join(Stocked(), {"set taskInit 1", "set taskKills 100", "set taskKillsCount 100", "set taskItem \"Short sword\"",
                        "set taskItemLevel 1"}),
       Page("Quests"), "tap QuestsGUI/Content/Quests/Complete", R"("tasks":1,)"},
      {"blacksmith upgrade", Stocked(),
       Join(Page("Blacksmith"), {"tap BlacksmithGUI/Content/Blacksmith/Backpack/Scroll/Grid/0"}),
       "tap DialogPopup/Panel/Button"},
  };
}

MainSceneOptions Options(const fs::path& dir) { return test::TestOptions(dir, /*memoryStore=*/false); }

bool RunAll(Console& console, const std::vector<std::string>& lines) {
  bool ok = true;
  for (const std::string& line : lines) ok = console.Execute(line) && ok;
  return ok;
}

// What the player has, as the console prints it, after a start and the inventories' load.
std::string Snapshot(MainScene& scene) {
  std::ostringstream out;
  Console console(scene, out);
  RunAll(console, {"wait 1.5", "stats", "inventory"});
  return out.str();
}

std::string SnapshotAfterStart(const fs::path& dir) {
  MainScene scene(Options(dir));
  scene.Load();
  std::string state = Snapshot(scene);
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    if (file.find(".tmp-") != std::string::npos || file.find("unreadable") != std::string::npos)
      state += "left over: " + file + "\n";
  }
  return state;
}

enum class Run { Before, After, CrashAt };
constexpr int kNotReached = 7;
constexpr int kFailed = 8;

// Starts the game on `dir` in a child process, plays the prelude and then (unless Before) the
// action; the child is killed at `stage` of the action's commit, or at the end. Returns whether
// the stage was reached.
bool PlayInChild(const fs::path& dir, const CrashCase& c, Run run, Stage stage = Stage::BeforeCommit) {
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int code = 0;
    try {
      MainScene scene(Options(dir));
      scene.Load();
      std::ostringstream out;
      Console console(scene, out);
      if (!RunAll(console, c.prelude)) ::_exit(kFailed);
      if (run == Run::CrashAt) {
        scene.store->SetFaultHook([stage](Stage reached) {
          if (reached == stage) ::raise(SIGKILL);
        });
      }
      if (run != Run::Before && !console.Execute(c.action)) ::_exit(kFailed);
      code = run == Run::CrashAt ? kNotReached : 0;
    } catch (...) {
      code = kFailed;
    }
    if (code != 0) ::_exit(code);
    ::raise(SIGKILL);  // no quit, no destructors: the end of the action is all that is saved
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNotReached) return false;
  ADD_FAILURE() << "the child ended with status " << status;
  return false;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

TEST(SaveCrashTest, AnActionInterruptedAnywhereIsSavedWholeOrNotAtAll) {
  for (const CrashCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    test::TempDir root;
    const fs::path base = root.path() / "base";
    {
      MainScene scene(Options(base));
      scene.Load();
      std::ostringstream out;
      Console console(scene, out);
      ASSERT_TRUE(RunAll(console, c.setup)) << out.str();
      console.Execute("quit");
    }
    const fs::path work = root.path() / "work";
    CopyFolder(base, work);
    PlayInChild(work, c, Run::Before);
    const std::string before = SnapshotAfterStart(work);
    CopyFolder(base, work);
    PlayInChild(work, c, Run::After);
    const std::string after = SnapshotAfterStart(work);
    ASSERT_NE(before, after) << "the action changed nothing";
    EXPECT_NE(after.find(c.shows), std::string::npos) << after;

    for (auto [stage, expected] : {std::pair{Stage::BeforeCommit, &before}, std::pair{Stage::BeforeFileReplace, &after},
                                   std::pair{Stage::BetweenFileReplaces, &after}}) {
      SCOPED_TRACE(static_cast<int>(stage));
      CopyFolder(base, work);
      const bool reached = PlayInChild(work, c, Run::CrashAt, stage);
      // A stage the action's commit does not have (no file, or only one) ends it normally.
      EXPECT_EQ(SnapshotAfterStart(work), reached ? *expected : after);
    }
  }
}

// A commit that fails inside the running game (the hook throws where the disk would refuse)
// leaves the game exactly as before the tap, in memory too, and it goes on playing.
TEST(SaveCrashTest, AFailedCommitLeavesTheRunningGameAsBeforeTheAction) {
  for (const CrashCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    test::TempDir root;
    MainScene scene(Options(root.path()));
    scene.Load();
    std::ostringstream out;
    Console console(scene, out);
    ASSERT_TRUE(RunAll(console, Join(c.setup, c.prelude))) << out.str();
    std::ostringstream state;
    Console look(scene, state);
    RunAll(look, {"stats", "inventory"});
    const std::string before = state.str();

    scene.store->SetFaultHook([](Stage stage) {
      if (stage == Stage::BeforeCommit) throw std::runtime_error("injected commit failure");
    });
    EXPECT_FALSE(console.Execute(c.action));
    scene.store->SetFaultHook(nullptr);
    state.str("");
    RunAll(look, {"stats", "inventory"});
    EXPECT_EQ(state.str(), before);
  }
}

}  // namespace
}  // namespace vornak
