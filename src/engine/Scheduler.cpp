#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/PreferenceStore.h"

namespace vornak::engine {

struct Scheduler::Entry {
  TimerHandle handle = 0;
  uint64_t sequence = 0;  // creation order, the tie-break of calls due at the same time
  std::function<void()> action;
  Routine::Handle routine;
  bool isRoutine = false;
  bool repeating = false;
  double firstDue = 0.0;
  double period = 0.0;
  uint64_t runs = 0;
  std::pair<double, uint64_t> key;  // where it sits in the queue, or its due time while waiting a frame
  bool queued = false;
  bool waitingFrame = false;
  bool running = false;  // a routine inside its body: it cannot be destroyed until it next waits
  bool cancelled = false;
};

namespace {

// Lets 60 frames of 1/60 s reach 1.0 even though 1/60 has no exact double.
constexpr double kDueTolerance = 1e-9;

void CheckDelay(double delay) {
  if (std::isnan(delay)) throw std::invalid_argument("Scheduler: the delay is not a number");
}

}  // namespace

Scheduler::~Scheduler() {
  // A routine's locals may schedule or cancel work while they are destroyed; clear until nothing is left.
  while (!live_.empty() || !queue_.empty() || !nextFrame_.empty()) CancelAll();
}

TimerHandle Scheduler::Invoke(double delay, std::function<void()> action) {
  CheckDelay(delay);
  if (!action) throw std::invalid_argument("Scheduler::Invoke: no action");
  auto entry = std::make_shared<Entry>();
  entry->action = std::move(action);
  return Add(std::move(entry), delay);
}

TimerHandle Scheduler::InvokeRepeating(double delay, double period, std::function<void()> action) {
  CheckDelay(delay);
  // A period of zero would run forever inside one frame.
  if (!(period > 0.0) || !std::isfinite(period)) {
    throw std::invalid_argument("Scheduler::InvokeRepeating: the period must be a positive number");
  }
  if (!action) throw std::invalid_argument("Scheduler::InvokeRepeating: no action");
  auto entry = std::make_shared<Entry>();
  entry->action = std::move(action);
  entry->repeating = true;
  entry->period = period;
  return Add(std::move(entry), delay);
}

TimerHandle Scheduler::Add(EntryPtr entry, double delay) {
  entry->handle = nextHandle_++;
  entry->sequence = sequence_++;
  entry->firstDue = time_ + std::max(delay, 0.0);
  live_.emplace(entry->handle, entry);
  Enqueue(entry, entry->firstDue);
  return entry->handle;
}

TimerHandle Scheduler::StartRoutine(Routine routine) {
  Routine::Handle coroutine = routine.Release();
  if (!coroutine) throw std::invalid_argument("Scheduler::StartRoutine: empty routine");
  auto entry = std::make_shared<Entry>();
  entry->isRoutine = true;
  entry->routine = coroutine;
  entry->handle = nextHandle_++;
  entry->sequence = sequence_++;
  coroutine.promise().scheduler = this;
  coroutine.promise().handle = entry->handle;
  live_.emplace(entry->handle, entry);
  Resume(entry);
  return entry->handle;
}

void Scheduler::ScheduleResume(Routine::Handle routine, double delaySeconds) {
  auto found = live_.find(routine.promise().handle);
  // Cancelled while running: whoever resumed it destroys it once it has suspended.
  if (found == live_.end() || found->second->routine != routine) return;
  CheckDelay(delaySeconds);
  const EntryPtr& entry = found->second;
  entry->sequence = sequence_++;
  if (delaySeconds < 0.0) {
    // Not queued yet: the frame being run now must not pick it up again.
    entry->key = {time_, entry->sequence};
    entry->waitingFrame = true;
    nextFrame_.push_back(entry);
  } else {
    Enqueue(entry, time_ + delaySeconds);
  }
}

void Scheduler::Enqueue(const EntryPtr& entry, double due) {
  entry->key = {due, entry->sequence};
  queue_.emplace(entry->key, entry);
  entry->queued = true;
}

void Scheduler::Unqueue(const EntryPtr& entry) {
  if (entry->queued) queue_.erase(entry->key);
  if (entry->waitingFrame) std::erase(nextFrame_, entry);
  entry->queued = false;
  entry->waitingFrame = false;
}

void Scheduler::Cancel(TimerHandle handle) {
  auto found = live_.find(handle);
  if (found == live_.end()) return;
  EntryPtr entry = found->second;  // keeps a running action alive until it returns
  live_.erase(found);
  entry->cancelled = true;
  Unqueue(entry);
  if (entry->isRoutine && !entry->running) DestroyRoutine(*entry);
}

bool Scheduler::IsActive(TimerHandle handle) const { return live_.contains(handle); }

void Scheduler::CancelAll() {
  // Taken out first: destructors run below may call back into the scheduler.
  auto live = std::move(live_);
  auto queue = std::move(queue_);
  auto nextFrame = std::move(nextFrame_);
  live_.clear();
  queue_.clear();
  nextFrame_.clear();
  for (auto& [handle, entry] : live) {
    entry->cancelled = true;
    entry->queued = false;
    entry->waitingFrame = false;
    if (entry->isRoutine && !entry->running) DestroyRoutine(*entry);
  }
}

bool Scheduler::Reached(double due) const {
  return due <= time_ + kDueTolerance * std::max(1.0, std::fabs(time_));
}

void Scheduler::Advance(double frameSeconds) {
  if (advancing_) throw std::logic_error("Scheduler::Advance called from timed work");
  if (!(frameSeconds >= 0.0) || !std::isfinite(frameSeconds)) {
    throw std::invalid_argument("Scheduler::Advance: the frame duration must be a finite number >= 0");
  }
  advancing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{advancing_};

  // Kahan summation of the frame durations.
  const double step = frameSeconds - timeError_;
  const double sum = time_ + step;
  timeError_ = (sum - time_) - step;
  time_ = sum;

  for (auto& entry : std::exchange(nextFrame_, {})) {
    entry->waitingFrame = false;
    entry->queued = true;
    queue_.emplace(entry->key, entry);
  }

  while (!queue_.empty() && Reached(queue_.begin()->first.first)) {
    EntryPtr entry = queue_.begin()->second;
    queue_.erase(queue_.begin());
    entry->queued = false;
    if (entry->isRoutine) {
      Resume(entry);
      continue;
    }
    if (entry->repeating) {
      // From the previous due time, not from now: the calls keep their rhythm, and a long frame
      // catches up one call per period it covered.
      ++entry->runs;
      Enqueue(entry, entry->firstDue + static_cast<double>(entry->runs) * entry->period);
    } else {
      live_.erase(entry->handle);
    }
    StoreTransaction scope(store_);
    entry->action();
  }
}

void Scheduler::Resume(const EntryPtr& entry) {
  // Around the rethrow too: a step that failed leaves nothing of itself behind.
  StoreTransaction scope(store_);
  Routine::Handle routine = entry->routine;
  entry->running = true;
  routine.resume();
  entry->running = false;
  if (routine.done()) {
    std::exception_ptr error = routine.promise().error;
    live_.erase(entry->handle);
    DestroyRoutine(*entry);
    if (error) std::rethrow_exception(error);
  } else if (entry->cancelled) {
    DestroyRoutine(*entry);
  }
}

void Scheduler::DestroyRoutine(Entry& entry) {
  if (Routine::Handle routine = std::exchange(entry.routine, {})) routine.destroy();
}

}  // namespace vornak::engine
