#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace vornak::sdl {

std::optional<double> FramePacer::NextFrameAt(const Demand& demand) const {
  if (demand.paused) return std::nullopt;
  // Never faster than the display rate, even with a burst of events.
  double soonest = lastFrame_ + interval_;
  if (demand.animating || demand.inputPending) return soonest;
  if (demand.dueIn) return std::max(soonest, lastFrame_ + *demand.dueIn);
  return std::nullopt;
}

double FramePacer::BeginFrame(double now, std::optional<double> planned) {
  double elapsed = std::max(0.0, now - lastFrame_);
  double allowed = (planned ? std::max(0.0, *planned - lastFrame_) : 0.0) + kMaxStall;
  lastFrame_ = now;
  return std::min(elapsed, allowed);
}

}  // namespace vornak::sdl
