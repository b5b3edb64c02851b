// The frame loop: 60 frames per second of game time. Each frame starts the components that have
// not started yet, updates them in registration order, then runs the scheduler's due work.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/LocalClock.h"
#include "engine/Scheduler.h"

namespace vornak::engine {

class PreferenceStore;

class FrameLoop {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  FrameLoop(Scheduler& scheduler, LocalClock& clock) : scheduler_(scheduler), clock_(clock) {}

  // Each hook call (and each pause, resume and quit, all hooks together) then runs as one
  // transaction of this store.
  void SetStore(PreferenceStore* store) { store_ = store; }

  // Registration order is the order of every hook. Every component is added before Load; adding
  // one later throws std::logic_error, since it would miss its Awake.
  void Add(Component& component);
  // Calls Awake on every component once (a second Load throws std::logic_error).
  void Load();
  // One frame of `seconds` game time; does nothing while paused or after quit. A hook that pauses
  // or quits ends the frame there: the clocks do not move and no timed work runs. Throws
  // std::logic_error before Load.
  void Step(double seconds = kFrameSeconds);
  // Runs frames of 1/60 s for `seconds` of game time (rounded to whole frames).
  void Run(double seconds);

  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  void Quit();
  bool HasQuit() const { return quit_; }

  uint64_t FrameCount() const { return frames_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool KeepAwake() const { return keepAwake_; }
  void SetKeepAwake(bool keep) { keepAwake_ = keep; }

 private:
  Scheduler& scheduler_;
  LocalClock& clock_;
  struct Slot {
    Component* component;
    bool started = false;
  };
  // A hook may pause or quit the game; the rest of that frame is then skipped.
  bool Halted() const { return paused_ || quit_; }

  std::vector<Slot> components_;
  bool loaded_ = false;
  bool paused_ = false;
  bool quit_ = false;
  uint64_t frames_ = 0;
  int targetFrameRate_ = 60;
  bool keepAwake_ = false;
  PreferenceStore* store_ = nullptr;
};

}  // namespace vornak::engine
