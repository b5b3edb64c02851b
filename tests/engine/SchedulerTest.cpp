// Timed work: delayed and repeating calls, routines, their order, cancelling and failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Scheduler.h"

namespace vornak::engine {
namespace {

// 1/60 has no exact binary form, so the frame numbers expected below also require that rounding in
// the summed time never pushes a call into a neighbouring frame.
constexpr double kFrame = 1.0 / 60.0;

// Advances frame by frame and records in which frame (1-based) each labelled call ran.
struct Recorder {
  Scheduler scheduler;
  std::vector<std::string> log;
  int frame = 0;

  // The label is copied, but the frame number is read when the call runs, not when it is
  // scheduled. The closure keeps a pointer to this Recorder, which must therefore stay in place
  // while the call is pending.
  std::function<void()> Note(std::string label) {
    return [this, label] { log.push_back(label + "@" + std::to_string(frame)); };
  }
  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) {
      // Counting comes before advancing, so work in the first frame logs 1, and work that runs
      // before any frame logs 0. If Advance throws, the loop ends with the failing frame already
      // counted.
      ++frame;
      scheduler.Advance(seconds);
    }
  }
};

// Sets a flag when destroyed: shows whether a routine's frame was freed.
struct Guard {
  // Held as a local of a routine, it is destroyed either when the body ends or when the suspended
  // routine is destroyed, so one flag covers both ways out.
  explicit Guard(bool& flag) : destroyed(flag) {}
  ~Guard() { destroyed = true; }
  bool& destroyed;
};

TEST(SchedulerTest, DelayedCallRunsOnceInTheFrameThatReachesIt) {
  struct Case {
    double delay;
    int frame;
  };
  // A delay runs in the first frame whose end reaches it: 0.25 * 60 = 15, and 1.01 * 60 = 60.6,
  // which rounds up to 61. Zero and negative delays are due at once but still wait for the first
  // Advance.
  const Case cases[] = {{0.0, 1}, {-2.0, 1}, {kFrame, 1}, {0.25, 15}, {0.5, 30}, {1.0, 60}, {3.0, 180}, {1.01, 61}};
  for (const Case& c : cases) {
    Recorder r;
    const TimerHandle handle = r.scheduler.Invoke(c.delay, r.Note("call"));
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(r.scheduler.IsActive(handle));
    // The 120 extra frames would expose a second run of the call.
    r.Frames(c.frame + 120);
    EXPECT_EQ(r.log, std::vector<std::string>{"call@" + std::to_string(c.frame)}) << "delay " << c.delay;
    EXPECT_FALSE(r.scheduler.IsActive(handle));
  }
}

TEST(SchedulerTest, RepeatingCallKeepsItsRhythmForAnHour) {
  Recorder r;
  std::vector<int> frames;
  r.scheduler.InvokeRepeating(1.0, 0.25, [&] { frames.push_back(r.frame); });
  r.Frames(216'000);
  // 216'000 frames are 3600 s: one call at 1 s, then four in each of the remaining 3599 s,
  // including the one due exactly at the end.
  ASSERT_EQ(frames.size(), 1u + (3600 - 1) * 4);
  // A period of 0.25 s is 15 frames, so a slip of a single frame anywhere in the hour fails here.
  for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i], 60 + 15 * static_cast<int>(i)) << i;
  EXPECT_NEAR(r.scheduler.Time(), 3600.0, 1e-9);
}

TEST(SchedulerTest, LongFrameCatchesUpEveryCoveredPeriodInOrder) {
  Recorder r;
  r.scheduler.InvokeRepeating(0.5, 0.5, r.Note("tick"));
  r.scheduler.Invoke(1.2, r.Note("once"));
  r.Frames(1, 2.2);
  // The due times are 0.5, 1.0, 1.2, 1.5 and 2.0. A repeating call has to be put back in the queue
  // after each run, so that other work can fall between its repeats.
  EXPECT_EQ(r.log, (std::vector<std::string>{"tick@1", "tick@1", "once@1", "tick@1", "tick@1"}));
  // The next call keeps the old rhythm: due at 2.5, not 0.5 after the frame.
  r.Frames(17);  // 2.2 + 17/60 = 2.483
  EXPECT_EQ(r.log.size(), 5u);
  r.Frames(1);
  EXPECT_EQ(r.log.back(), "tick@19");
}

TEST(SchedulerTest, DueWorkRunsByDueTimeThenByCreation) {
  Recorder r;
  r.scheduler.Invoke(0.3, r.Note("c"));
  r.scheduler.Invoke(0.1, r.Note("a"));
  r.scheduler.Invoke(0.2, r.Note("b1"));
  r.scheduler.Invoke(0.2, r.Note("b2"));
  r.scheduler.InvokeRepeating(0.1, 0.1, r.Note("r"));
  r.Frames(1, 0.35);
  // At 0.1 s, a precedes r because it was created first. At 0.2 s the order is b1, b2, r for the
  // same reason: a repeat keeps its original place among equals.
  EXPECT_EQ(r.log, (std::vector<std::string>{"a@1", "r@1", "b1@1", "b2@1", "r@1", "c@1", "r@1"}));
}

TEST(SchedulerTest, WorkScheduledDuringAFrameRunsInItOnlyIfAlreadyDue) {
  Recorder r;
  // Time has already moved to the frame's end when calls run, so both new delays count from 1.0.
  // The first is due at 1.0 and still runs in this frame, the second at 1.1 waits for the next.
  r.scheduler.Invoke(0.0, [&] {
    r.log.push_back("outer@" + std::to_string(r.frame));
    r.scheduler.Invoke(0.0, r.Note("now"));
    r.scheduler.Invoke(0.1, r.Note("later"));
  });
  r.Frames(1, 1.0);  // covers 0.1 after the start, but not 0.1 after the frame's end
  EXPECT_EQ(r.log, (std::vector<std::string>{"outer@1", "now@1"}));
  r.Frames(1, 0.1);
  EXPECT_EQ(r.log.back(), "later@2");
}

TEST(SchedulerTest, CancelStopsCallsFromAnywhere) {
  Recorder r;
  const TimerHandle before = r.scheduler.Invoke(0.5, r.Note("cancelled-before"));
  // Declared before the call so that the lambda can capture it by reference. The handle is stored
  // before the first Advance, which is when the lambda reads it.
  TimerHandle self = 0;
  self = r.scheduler.InvokeRepeating(0.1, 0.1, [&] {
    r.log.push_back("self@" + std::to_string(r.frame));
    r.scheduler.Cancel(self);
  });
  TimerHandle victim = 0;
  // The victim's handle is still 0 here and is filled in by the next statement. At 0.2 s this
  // cancels work due at 0.3 s in the same frame, so work already due must still be dropped when
  // cancelled.
  r.scheduler.Invoke(0.2, [&] { r.scheduler.Cancel(victim); });
  victim = r.scheduler.Invoke(0.3, r.Note("victim"));
  r.scheduler.Invoke(0.4, r.Note("kept"));
  r.scheduler.Cancel(before);
  EXPECT_FALSE(r.scheduler.IsActive(before));

  r.Frames(1, 1.0);  // would otherwise run `self` ten times in this frame
  EXPECT_EQ(r.log, (std::vector<std::string>{"self@1", "kept@1"}));
  EXPECT_FALSE(r.scheduler.IsActive(self));
  EXPECT_FALSE(r.scheduler.IsActive(victim));

  // Unknown, finished and zero handles are ignored.
  r.scheduler.Cancel(0);
  r.scheduler.Cancel(victim);
  r.scheduler.Cancel(9999);
}

TEST(SchedulerTest, CancelAllFromInsideACallStopsEverything) {
  Recorder r;
  bool routineFreed = false;
  // A lambda coroutine reaches its captures through the closure object and does not copy them into
  // its own frame. The closure has to be a named local that outlives every resume, not a
  // temporary.
  auto routine = [&]() -> Routine {
    Guard guard(routineFreed);
    co_await WaitSeconds{5};
    r.log.push_back("routine");
  };
  r.scheduler.StartRoutine(routine());
  // The stopper cancels itself while it is running, so it must not be rescheduled afterwards. A
  // frame of 10 s would otherwise cover 100 repeats.
  r.scheduler.InvokeRepeating(0.1, 0.1, [&] {
    r.log.push_back("stopper@" + std::to_string(r.frame));
    r.scheduler.CancelAll();
  });
  r.scheduler.Invoke(0.2, r.Note("other"));
  r.Frames(1, 10.0);
  EXPECT_EQ(r.log, std::vector<std::string>{"stopper@1"});
  EXPECT_TRUE(routineFreed);
}

TEST(SchedulerTest, ThrowingCallPropagatesAndLeavesTheRestScheduled) {
  Recorder r;
  const TimerHandle bad = r.scheduler.Invoke(0.1, [] { throw std::runtime_error("boom"); });
  int repeats = 0;
  const TimerHandle badRepeating = r.scheduler.InvokeRepeating(0.15, 1.0, [&] {
    ++repeats;
    throw std::runtime_error("again");
  });
  r.scheduler.Invoke(0.2, r.Note("after"));
  // The exception leaves Advance at the 0.1 s call, with time already at 0.5. The work due at 0.15
  // and 0.2 stays queued, and a later Advance(0.0) picks it up.
  EXPECT_THROW(r.scheduler.Advance(0.5), std::runtime_error);
  EXPECT_FALSE(r.scheduler.IsActive(bad));
  EXPECT_THROW(r.scheduler.Advance(0.0), std::runtime_error);  // the repeating one, still due
  EXPECT_EQ(repeats, 1);
  // A throwing single call is finished, but a repeating one stays scheduled. Its next run is due
  // at 1.15, which the Advance(1.0) below passes on its way to 1.5.
  EXPECT_TRUE(r.scheduler.IsActive(badRepeating));
  // This is the Recorder's first counted frame, since the direct Advance calls above do not touch
  // its counter. Hence the log says after@1.
  r.Frames(1, 0.0);
  EXPECT_EQ(r.log, std::vector<std::string>{"after@1"});
  EXPECT_THROW(r.scheduler.Advance(1.0), std::runtime_error);
  EXPECT_EQ(repeats, 2);
}

TEST(SchedulerTest, MisuseIsRefused) {
  Scheduler scheduler;
  EXPECT_THROW(scheduler.InvokeRepeating(0, 0, [] {}), std::invalid_argument);
  EXPECT_THROW(scheduler.InvokeRepeating(0, -1, [] {}), std::invalid_argument);
  EXPECT_THROW(scheduler.Invoke(0, nullptr), std::invalid_argument);
  EXPECT_THROW(scheduler.StartRoutine(Routine{}), std::invalid_argument);
  EXPECT_THROW(scheduler.Advance(-kFrame), std::invalid_argument);
  // The nested Advance throws inside the call, and the exception passes out through the outer one.
  // The scheduler must then drop its running state, or the following Advance would be refused as
  // well.
  scheduler.Invoke(0, [&] { scheduler.Advance(kFrame); });
  EXPECT_THROW(scheduler.Advance(kFrame), std::logic_error);
  scheduler.Advance(kFrame);  // still usable
}

TEST(SchedulerTest, RoutineRunsToItsFirstWaitThenResumesWhenDue) {
  Recorder r;
  auto routine = [&]() -> Routine {
    r.log.push_back("begin@" + std::to_string(r.frame));
    co_await WaitSeconds{1};
    r.log.push_back("waited@" + std::to_string(r.frame));
    co_await WaitFrame{};
    r.log.push_back("frame@" + std::to_string(r.frame));
    co_await WaitSeconds{3};
    r.log.push_back("end@" + std::to_string(r.frame));
  };
  const TimerHandle handle = r.scheduler.StartRoutine(routine());
  // The body up to the first wait runs inside StartRoutine itself, before any frame.
  EXPECT_EQ(r.log, std::vector<std::string>{"begin@0"});
  EXPECT_TRUE(r.scheduler.IsActive(handle));
  r.Frames(300);
  // One second ends in frame 60, the frame wait adds one, and three more seconds add 180, giving
  // 241.
  EXPECT_EQ(r.log, (std::vector<std::string>{"begin@0", "waited@60", "frame@61", "end@241"}));
  EXPECT_FALSE(r.scheduler.IsActive(handle));
}

TEST(SchedulerTest, WaitingAFrameNeverResumesInTheSameFrame) {
  Recorder r;
  int resumes = 0;
  auto everyFrame = [&]() -> Routine {
    for (;;) {
      co_await WaitFrame{};
      ++resumes;
    }
  };
  r.scheduler.StartRoutine(everyFrame());
  // Started from inside a frame, it first resumes in the frame after.
  r.scheduler.Invoke(0.0, [&] { r.scheduler.StartRoutine(everyFrame()); });
  r.Frames(1);
  EXPECT_EQ(resumes, 1);
  r.Frames(1, 5.0);
  // The second routine joins in, so both resume once in this frame, however long it is: 1 + 2 = 3.
  // Ten frames of zero length then add 2 each, giving 23.
  EXPECT_EQ(resumes, 3);
  r.Frames(10, 0.0);
  EXPECT_EQ(resumes, 23);
}

TEST(SchedulerTest, FinishedOrCancelledRoutinesFreeTheirFrame) {
  Recorder r;
  bool finishedFreed = false;
  bool cancelledFreed = false;
  bool resumedAfterCancel = false;
  auto finishes = [&]() -> Routine {
    Guard guard(finishedFreed);
    co_await WaitFrame{};
  };
  auto waits = [&]() -> Routine {
    Guard guard(cancelledFreed);
    co_await WaitSeconds{1};
    resumedAfterCancel = true;
  };
  r.scheduler.StartRoutine(finishes());
  const TimerHandle cancelled = r.scheduler.StartRoutine(waits());
  EXPECT_FALSE(finishedFreed);
  // Cancelling a suspended routine destroys it before Cancel returns, so the flag is checked
  // without another Advance.
  r.scheduler.Cancel(cancelled);
  EXPECT_TRUE(cancelledFreed);
  EXPECT_FALSE(r.scheduler.IsActive(cancelled));
  r.Frames(120);
  EXPECT_TRUE(finishedFreed);
  EXPECT_FALSE(resumedAfterCancel);
}

TEST(SchedulerTest, RoutineCancellingItselfStopsAtItsNextWait) {
  Recorder r;
  bool freed = false;
  TimerHandle self = 0;
  auto routine = [&]() -> Routine {
    Guard guard(freed);
    // This wait lets StartRoutine return and the handle be stored. Without it, the Cancel below
    // would still see 0 and do nothing.
    co_await WaitFrame{};
    // A running coroutine cannot be destroyed from within its own step, so the cancellation takes
    // effect only once it suspends at the next wait, still within the same frame.
    r.scheduler.Cancel(self);
    r.log.push_back("rest of the step");
    co_await WaitFrame{};
    r.log.push_back("never");
  };
  self = r.scheduler.StartRoutine(routine());
  r.Frames(1);
  EXPECT_TRUE(freed);
  r.Frames(5);
  EXPECT_EQ(r.log, std::vector<std::string>{"rest of the step"});
}

TEST(SchedulerTest, RoutinesStartAndCancelEachOther) {
  Recorder r;
  bool otherFreed = false;
  TimerHandle other = 0;
  auto child = [&]() -> Routine {
    r.log.push_back("child@" + std::to_string(r.frame));
    co_await WaitSeconds{0.5};
    r.log.push_back("child done@" + std::to_string(r.frame));
  };
  auto sleeper = [&]() -> Routine {
    Guard guard(otherFreed);
    co_await WaitSeconds{100};
  };
  auto parent = [&]() -> Routine {
    co_await WaitFrame{};
    // The child runs to its first wait before StartRoutine returns, which puts its line ahead of
    // the parent's. Its 0.5 s is 30 frames, so it finishes in frame 31.
    r.scheduler.StartRoutine(child());
    r.scheduler.Cancel(other);
    r.log.push_back("parent@" + std::to_string(r.frame));
  };
  other = r.scheduler.StartRoutine(sleeper());
  r.scheduler.StartRoutine(parent());
  r.Frames(60);
  EXPECT_EQ(r.log, (std::vector<std::string>{"child@1", "parent@1", "child done@31"}));
  EXPECT_TRUE(otherFreed);
}

class Blinker {
 public:
  explicit Blinker(Scheduler& scheduler) : scheduler_(scheduler) {}
  void Begin() { handle_ = scheduler_.StartRoutine(Blink()); }
  int blinks = 0;

 private:
  // A member coroutine keeps only the pointer to its object, so the Blinker must neither move nor
  // be destroyed while the routine can still resume.
  Routine Blink() {
    for (;;) {
      co_await WaitSeconds{0.5};
      ++blinks;
    }
  }
  Scheduler& scheduler_;
  TimerHandle handle_ = 0;
};

TEST(SchedulerTest, MemberRoutinesSeeTheirObject) {
  Recorder r;
  Blinker blinker(r.scheduler);
  blinker.Begin();
  r.Frames(150);
  EXPECT_EQ(blinker.blinks, 5);
}

TEST(SchedulerTest, ExceptionsEscapingARoutineReachTheCaller) {
  Recorder r;
  bool earlyFreed = false;
  bool lateFreed = false;
  auto early = [&]() -> Routine {
    Guard guard(earlyFreed);
    throw std::runtime_error("before waiting");
    // Never reached, but it makes the lambda a coroutine. Without it the body would be an ordinary
    // function that throws before StartRoutine is even called.
    co_return;
  };
  auto late = [&]() -> Routine {
    Guard guard(lateFreed);
    co_await WaitSeconds{0.5};
    throw std::runtime_error("after waiting");
  };
  EXPECT_THROW(r.scheduler.StartRoutine(early()), std::runtime_error);
  EXPECT_TRUE(earlyFreed);
  const TimerHandle handle = r.scheduler.StartRoutine(late());
  r.scheduler.Invoke(1.0, r.Note("still runs"));
  // The wait of 0.5 s ends in the 30th frame, the last of this loop, so all 30 are counted despite
  // the exception and the next call still lands on frame 60.
  EXPECT_THROW(r.Frames(30), std::runtime_error);
  EXPECT_TRUE(lateFreed);
  EXPECT_FALSE(r.scheduler.IsActive(handle));
  r.Frames(30);
  EXPECT_EQ(r.log, std::vector<std::string>{"still runs@60"});
}

TEST(SchedulerTest, DestroyingTheSchedulerDestroysPendingRoutines) {
  bool firstFreed = false;
  bool secondFreed = false;
  // Declared outside the block because the first routine's locals read it while the scheduler is
  // being destroyed.
  TimerHandle second = 0;
  {
    Scheduler scheduler;
    // The first routine's locals cancel the second while the scheduler is being torn down.
    struct CancelOnExit {
      Scheduler& scheduler;
      TimerHandle& handle;
      // This calls back into a scheduler whose destructor is already running, so teardown must
      // tolerate entries being cancelled while it goes through them, without destroying a routine
      // twice.
      ~CancelOnExit() { scheduler.Cancel(handle); }
    };
    auto first = [&]() -> Routine {
      Guard guard(firstFreed);
      CancelOnExit cancel{scheduler, second};
      co_await WaitSeconds{10};
    };
    auto other = [&]() -> Routine {
      Guard guard(secondFreed);
      co_await WaitFrame{};
      co_await WaitSeconds{10};
    };
    scheduler.StartRoutine(first());
    second = scheduler.StartRoutine(other());
    // Takes the second routine past its frame wait, so that both are in a timed wait when the
    // block ends.
    scheduler.Advance(kFrame);
  }
  EXPECT_TRUE(firstFreed);
  EXPECT_TRUE(secondFreed);
}

TEST(SchedulerTest, IdleFramesPassedWithoutRunningKeepEveryCallOnItsFrameAndTime) {
  // Two schedulers with the same calls: one runs every frame, the other passes the frames in
  // which nothing is due. Each call must run in the same frame and see the same game time.
  struct Side {
    Scheduler scheduler;
    std::vector<std::pair<int, double>> runs;  // frame, game time
    int frame = 0;
    void Plan() {
      auto note = [this] { runs.emplace_back(frame, scheduler.Time()); };
      scheduler.InvokeRepeating(0.3, 0.25, note);
      scheduler.Invoke(1.0, note);  // exactly 60 frames of 1/60 s
      scheduler.Invoke(7.77, note);
    }
  };
  Side every;
  Side passing;
  every.Plan();
  passing.Plan();
  int passed = 0;
  for (int i = 0; i < 600; ++i) {
    ++every.frame;
    every.scheduler.Advance(kFrame);
    ++passing.frame;
    // True means time has already moved on by this frame. False means nothing was changed, so the
    // same frame still has to go through Advance. Doing both, or neither, would shift the clock.
    if (passing.scheduler.AdvanceIdle(kFrame)) {
      ++passed;
    } else {
      passing.scheduler.Advance(kFrame);
    }
    // Exact equality is intended: both ways of passing a frame must do the same floating-point
    // arithmetic, or rounding would slowly part the clocks.
    ASSERT_EQ(passing.scheduler.Time(), every.scheduler.Time()) << "frame " << i + 1;
  }
  EXPECT_EQ(passing.runs, every.runs);
  EXPECT_EQ(every.runs.size(), 39u + 2u);  // 0.3, 0.55, ... 9.8, and the two single calls
  // The 41 calls fall in 41 different frames. For example, the single call at 1.0 s is in frame
  // 60, between repeats in frames 48 and 63.
  EXPECT_EQ(passed, 600 - 39 - 2);

  // A routine waiting for the next frame keeps the frames running.
  Scheduler scheduler;
  auto routine = []() -> Routine {
    co_await WaitFrame{};
    co_await WaitSeconds{10};
  };
  scheduler.StartRoutine(routine());
  EXPECT_FALSE(scheduler.AdvanceIdle(kFrame));
  EXPECT_EQ(scheduler.Time(), 0.0);
  scheduler.Advance(kFrame);
  EXPECT_TRUE(scheduler.AdvanceIdle(kFrame));
}

}  // namespace
}  // namespace vornak::engine
