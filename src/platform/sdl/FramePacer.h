// Decides when the window runs its next frame, so that an idle game costs no CPU: at the display
// rate while something moves, at the scheduler's next due call otherwise, else only on an event.
#pragma once

#include <optional>

namespace vornak::sdl {

class FramePacer {
 public:
  // A stall beyond what was planned (a debugger stop, a suspended laptop) counts at most this much
  // game time, so the game does not leap ahead after one.
  static constexpr double kMaxStall = 0.25;

  struct Demand {
    bool paused = false;        // the game is in the background: only events wake the window
    bool animating = false;     // something moves on screen: every frame
    bool inputPending = false;  // an event was handed to the game: a frame soon, to show its effect
    // Game seconds from the last frame to the scheduler's next due call (0 or less: the next frame).
    std::optional<double> dueIn;
  };

  explicit FramePacer(double now, double frameInterval = 1.0 / 60.0) : lastFrame_(now), interval_(frameInterval) {}

  void SetFrameInterval(double seconds) { interval_ = seconds; }
  double FrameInterval() const { return interval_; }
  double LastFrame() const { return lastFrame_; }

  // Real time of the next frame, in the same seconds as `now`; nullopt: sleep until an event.
  std::optional<double> NextFrameAt(const Demand& demand) const;
  // A frame runs at `now` (planned for `planned`): returns the game seconds it covers.
  double BeginFrame(double now, std::optional<double> planned);
  // After the background the time away is not game time; it is credited by the game itself.
  void Restart(double now) { lastFrame_ = now; }

 private:
  double lastFrame_;
  double interval_;
};

}  // namespace vornak::sdl
