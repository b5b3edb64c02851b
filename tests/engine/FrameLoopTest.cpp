// The frame loop: the order of the component hooks, pausing, quitting and the clocks it drives.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/FrameLoop.h"

namespace vornak::engine {
namespace {

// Records the hook calls of two probes in one shared list, so the order across components can be
// compared as plain text. The fixture wires a scheduler, a virtual clock and a loop together and
// registers both probes; a test then loads the loop, steps or runs it, and takes the list. Taking
// empties it, so each check covers what happened since the last one. Loading has to come before
// the first step and adding components before loading.
struct Probe : Component {
  Probe(std::string probeName, std::vector<std::string>& probeLog)
      : name(std::move(probeName)), log(probeLog) {}
  void Awake() override { log.push_back(name + ".Awake"); }
  void Start() override { log.push_back(name + ".Start"); }
  void Update() override {
    log.push_back(name + ".Update");
    if (onUpdate) onUpdate();
  }
  void OnApplicationPause(bool paused) override { log.push_back(name + (paused ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { log.push_back(name + ".Quit"); }

  std::string name;
  std::vector<std::string>& log;
  std::function<void()> onUpdate;
};

class FrameLoopTest : public testing::Test {
 protected:
  FrameLoopTest() {
    // Registration happens in the constructor body, when the probes declared after the loop
    // already exist.
    loop.Add(a);
    loop.Add(b);
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  const DateTime start = DateTime::FromCivil(2024, 3, 1, 12);
  // Declared before the probes because they hold a reference to it and must not outlive it.
  std::vector<std::string> log;
  Scheduler scheduler;
  VirtualClock clock{start};
  FrameLoop loop{scheduler, clock};
  Probe a{"a", log};
  Probe b{"b", log};
};

using Log = std::vector<std::string>;

TEST_F(FrameLoopTest, HooksRunInRegistrationOrderAndTimersAfterTheUpdates) {
  loop.Load();
  EXPECT_EQ(Take(), (Log{"a.Awake", "b.Awake"}));

  // A delay of zero makes the timer due in the first frame, yet it still waits for the updates of
  // that frame. The time it prints shows that the clock has moved on before timers run.
  scheduler.Invoke(0.0, [&] { log.push_back("timer at " + clock.Now().Format().substr(11)); });
  clock.Advance(1.0 - FrameLoop::kFrameSeconds);  // so that the first frame lands on a whole second
  loop.Step();
  EXPECT_EQ(Take(), (Log{"a.Start", "b.Start", "a.Update", "b.Update", "timer at 12:00:01"}));
  loop.Step();
  // Start and the one-shot timer do not come back in the second frame.
  EXPECT_EQ(Take(), (Log{"a.Update", "b.Update"}));
  EXPECT_EQ(loop.FrameCount(), 2u);
}

TEST_F(FrameLoopTest, RunAdvancesBothClocksByWholeFrames) {
  loop.Load();
  int calls = 0;
  scheduler.Invoke(1.0, [&] { ++calls; });
  loop.Run(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(loop.FrameCount(), 60u);
  EXPECT_EQ(clock.Now(), start.PlusSeconds(1.0));
  // The run length is 30.4 frames, which rounds down to 30; with the 60 from before that makes 90.
  loop.Run(0.5 + 0.4 / 60.0);  // rounds to 30 frames
  EXPECT_EQ(loop.FrameCount(), 90u);
  loop.Run(-1.0);
  EXPECT_EQ(loop.FrameCount(), 90u);
  loop.Run(3600.0);
  // 90 + 216,000 frames at 60 a second are 3,601.5 s, exact to the microsecond.
  EXPECT_EQ(clock.Now(), start.PlusSeconds(3601.5));
}

TEST_F(FrameLoopTest, PausedLoopStandsStillAndHearsEachChangeOnce) {
  loop.Load();
  loop.Step();
  Take();
  loop.SetPaused(true);
  loop.SetPaused(true);
  EXPECT_TRUE(loop.Paused());
  EXPECT_EQ(Take(), (Log{"a.Pause", "b.Pause"}));

  const DateTime before = clock.Now();
  const double gameTime = scheduler.Time();
  // Both ways of driving the loop are tried while it is paused, and neither may call a hook, move
  // a clock or count a frame.
  loop.Step();
  loop.Run(10.0);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(clock.Now(), before);
  EXPECT_EQ(scheduler.Time(), gameTime);
  EXPECT_EQ(loop.FrameCount(), 1u);

  loop.SetPaused(false);
  loop.SetPaused(false);
  loop.Step();
  EXPECT_EQ(Take(), (Log{"a.Resume", "b.Resume", "a.Update", "b.Update"}));
}

TEST_F(FrameLoopTest, QuitIsHeardOnceAndEndsTheFrames) {
  loop.Load();
  loop.Step();
  Take();
  loop.Quit();
  loop.Quit();
  EXPECT_TRUE(loop.HasQuit());
  EXPECT_EQ(Take(), (Log{"a.Quit", "b.Quit"}));
  loop.Step();
  // After quitting, a pause reaches no component either.
  loop.SetPaused(true);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(loop.FrameCount(), 1u);
}

// Quitting from a page's button: nothing of that frame runs after the quit notifications.
TEST_F(FrameLoopTest, QuitDuringAFrameSkipsTheRestOfIt) {
  loop.Load();
  bool timerRan = false;
  scheduler.Invoke(0.0, [&] { timerRan = true; });
  // The first probe quits from within its own update, so the second must miss its update but still
  // hear the quit.
  a.onUpdate = [&] { loop.Quit(); };
  loop.Run(1.0);
  EXPECT_EQ(Take(), (Log{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update", "a.Quit", "b.Quit"}));
  EXPECT_FALSE(timerRan);
  // The clock has not moved, which places its step after the updates, just as the timer test
  // places it before the timers.
  EXPECT_EQ(clock.Now(), start);
}

TEST_F(FrameLoopTest, ComponentsJoinOnlyBeforeLoad) {
  // The probe shares the list, so a refused registration that still took effect would show up in
  // the final comparison.
  Probe late{"late", log};
  EXPECT_THROW(loop.Step(), std::logic_error);
  loop.Load();
  EXPECT_THROW(loop.Add(late), std::logic_error);
  EXPECT_THROW(loop.Load(), std::logic_error);
  loop.Step();
  // A single Awake for each probe shows that the refused second load called no hooks.
  EXPECT_EQ(Take(), (Log{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update", "b.Update"}));
}

}  // namespace
}  // namespace vornak::engine
