// The local clock: the real wall clock in the window, a virtual one in headless runs.
#pragma once

#include <cstdint>

#include "engine/DateTime.h"

namespace vornak::engine {

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual DateTime Now() const = 0;
  // Called by the frame loop with every frame's duration; the real clock ignores it.
  virtual void Advance(double seconds) = 0;
};

class RealClock final : public LocalClock {
 public:
  DateTime Now() const override;
  void Advance(double) override {}
};

// Moves only when told: by the frame loop, or by the console while the game is in the background.
class VirtualClock final : public LocalClock {
 public:
  explicit VirtualClock(DateTime start) : base_(start) {}
  DateTime Now() const override;
  void Advance(double seconds) override;
  void Set(DateTime now);

 private:
  DateTime base_;
  // Time since base_ as whole microseconds plus a fraction of one, so that a million 1/60 s steps
  // add up to the microsecond instead of drifting as a running sum of seconds would.
  int64_t elapsedMicros_ = 0;
  double fractionMicros_ = 0.0;
};

}  // namespace vornak::engine
