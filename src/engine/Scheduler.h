// One mechanism for timed work on the main thread: delayed calls, repeating calls and routines.
// Everything runs inside Advance(), between frames, in order of due time and then of creation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Routine.h"

namespace vornak::engine {

class PreferenceStore;

using TimerHandle = uint64_t;  // 0 is never a live handle

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Every call and every step of a routine then runs as one transaction of this store.
  void SetStore(PreferenceStore* store) { store_ = store; }

  // Game time in seconds: the sum of the frame durations given to Advance.
  double Time() const { return time_; }

  TimerHandle Invoke(double delay, std::function<void()> action);
  // First call after `delay`, then every `period` seconds (period > 0).
  TimerHandle InvokeRepeating(double delay, double period, std::function<void()> action);
  // Runs the routine up to its first wait now; it goes on from there between frames.
  TimerHandle StartRoutine(Routine routine);

  // Stops a call or a routine; a finished or unknown handle is ignored.
  void Cancel(TimerHandle handle);
  bool IsActive(TimerHandle handle) const;
  void CancelAll();

  // Moves game time forward by one frame and runs everything that has come due.
  void Advance(double frameSeconds);

  // Game time of the earliest pending call or routine (now, when a routine waits for the next
  // frame); nullopt when nothing is pending. A window sleeps until then.
  std::optional<double> NextDueTime() const {
    if (!nextFrame_.empty()) return time_;
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.first;
  }

  // For Routine's awaiter.
  void ScheduleResume(Routine::Handle routine, double delaySeconds);

 private:
  struct Entry;
  using EntryPtr = std::shared_ptr<Entry>;

  TimerHandle Add(EntryPtr entry, double delay);
  void Enqueue(const EntryPtr& entry, double due);
  void Unqueue(const EntryPtr& entry);
  bool Reached(double due) const;
  // Resumes a routine taken off the queue; rethrows what escaped its body.
  void Resume(const EntryPtr& entry);
  void DestroyRoutine(Entry& entry);

  // (due time, sequence) -> entry; the sequence keeps creation order for equal due times.
  std::map<std::pair<double, uint64_t>, EntryPtr> queue_;
  std::map<TimerHandle, EntryPtr> live_;
  // Routines waiting for the next frame; they join the queue when the next Advance begins.
  std::vector<EntryPtr> nextFrame_;
  double time_ = 0.0;
  double timeError_ = 0.0;  // compensated sum: a million 1/60 s frames still add up exactly
  uint64_t sequence_ = 0;
  TimerHandle nextHandle_ = 1;
  bool advancing_ = false;
  PreferenceStore* store_ = nullptr;
};

}  // namespace vornak::engine
