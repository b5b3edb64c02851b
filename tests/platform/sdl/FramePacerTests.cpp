// When the window runs frames: never more than needed, never later than the game's next call.
#include <gtest/gtest.h>

#include "platform/sdl/FramePacer.h"

namespace vornak::sdl {
namespace {

constexpr double kStart = 100.0;
constexpr double kFrame = 1.0 / 60.0;

struct NextCase {
  const char* name;
  FramePacer::Demand demand;
  std::optional<double> expected;  // seconds after the last frame; nullopt: sleep until an event
};

TEST(FramePacer, PlansTheNextFrameFromWhatTheGameNeeds) {
  const NextCase cases[] = {
      {"idle with nothing due sleeps", {}, std::nullopt},
      {"paused sleeps even while animating", {true, true, false, 0.5}, std::nullopt},
      {"animating runs at the display rate", {false, true, false, 3.0}, kFrame},
      {"input is shown on the next frame", {false, false, true, std::nullopt}, kFrame},
      {"a due call wakes the window then", {false, false, false, 2.5}, 2.5},
      {"a call due now still waits one frame interval", {false, false, false, 0.0}, kFrame},
      {"an overdue call waits one frame interval", {false, false, false, -1.0}, kFrame},
  };
  for (const auto& c : cases) {
    const FramePacer pacer(kStart, kFrame);
    const std::optional<double> at = pacer.NextFrameAt(c.demand);
    ASSERT_EQ(at.has_value(), c.expected.has_value()) << c.name;
    if (at) {
      EXPECT_NEAR(*at - kStart, *c.expected, 1e-9) << c.name;
    }
  }
}

struct StepCase {
  const char* name;
  std::optional<double> plannedAfter;  // when the frame was planned, after the last one
  double elapsed;                      // when it really ran
  double expected;                     // the game seconds it covers
};

TEST(FramePacer, GivesFramesRealElapsedTimeButNotAStall) {
  const StepCase cases[] = {
      {"a frame on time", kFrame, kFrame, kFrame},
      {"a planned long sleep counts in full", 3.0, 3.002, 3.002},
      {"a stall beyond the plan counts a quarter second", kFrame, 5.0, kFrame + FramePacer::kMaxStall},
      {"woken by an event after a long idle", std::nullopt, 10.0, FramePacer::kMaxStall},
      {"woken by an event soon", std::nullopt, 0.1, 0.1},
  };
  for (const auto& c : cases) {
    FramePacer pacer(kStart, kFrame);
    std::optional<double> planned;
    if (c.plannedAfter) planned = kStart + *c.plannedAfter;
    EXPECT_NEAR(pacer.BeginFrame(kStart + c.elapsed, planned), c.expected, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(pacer.LastFrame(), kStart + c.elapsed) << c.name;
  }
}

TEST(FramePacer, RestartLeavesTheTimeAwayOutOfTheNextFrame) {
  FramePacer pacer(kStart, kFrame);
  pacer.Restart(kStart + 600.0);  // back from ten minutes in the background
  EXPECT_NEAR(pacer.BeginFrame(kStart + 600.0 + kFrame, kStart + 600.0 + kFrame), kFrame, 1e-9);
}

}  // namespace
}  // namespace vornak::sdl
