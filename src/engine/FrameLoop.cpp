/*
 * Takes registered components through Awake, Start, Update, pause and quit inside store
 * transactions, and moves the clock ahead of the scheduler. Add calls come first, then one Load,
 * then Step or Run. The pause and quit flags are checked after each Start and Update, so a hook
 * can cut its own frame short.
 */
#include "engine/FrameLoop.h"

#include <cmath>
#include <stdexcept>

#include "engine/PreferenceStore.h"

namespace vornak::engine {

void FrameLoop::Add(Component& component) {
  if (loaded_) throw std::logic_error("FrameLoop::Add after Load: the component would never be awakened");
  components_.push_back({&component});
}

void FrameLoop::Load() {
  if (loaded_) throw std::logic_error("FrameLoop::Load called twice");
  loaded_ = true;
  StoreTransaction scope(store_);
  for (Slot& slot : components_) slot.component->Awake();
}

void FrameLoop::Step(double seconds) {
  if (!loaded_) throw std::logic_error("FrameLoop::Step before Load");
  if (Halted()) return;
  // Counted after the halt check: a paused step leaves the count alone, but a frame cut short by a
  // hook still counts.
  ++frames_;
  for (Slot& slot : components_) {
    if (slot.started) continue;
    // Marked first: a Start that throws is not tried again on the next frame.
    slot.started = true;
    InStoreTransaction(store_, [&] { slot.component->Start(); });
    // Components not reached keep their unset flag and start on a later frame, before any further
    // Update.
    if (Halted()) return;
  }
  for (Slot& slot : components_) {
    InStoreTransaction(store_, [&] { slot.component->Update(); });
    if (Halted()) return;
  }
  clock_.Advance(seconds);
  scheduler_.Advance(seconds);
}

void FrameLoop::Run(double seconds) {
  // Negated so that NaN is turned away along with zero and negatives.
  if (!(seconds > 0.0)) return;
  const long long frames = std::llround(seconds * 60.0);
  for (long long i = 0; i < frames && !Halted(); ++i) Step(kFrameSeconds);
}

void FrameLoop::SetPaused(bool paused) {
  if (paused == paused_ || quit_) return;
  // Set before the hooks run, so a hook that repeats the same call returns at once.
  paused_ = paused;
  StoreTransaction scope(store_);
  for (Slot& slot : components_) slot.component->OnApplicationPause(paused);
}

void FrameLoop::Quit() {
  if (quit_) return;
  quit_ = true;
  StoreTransaction scope(store_);
  for (Slot& slot : components_) slot.component->OnApplicationQuit();
}

}  // namespace vornak::engine
