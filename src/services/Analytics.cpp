#include "services/Analytics.h"

namespace vornak {

void Analytics::AddSink(AnalyticsSink& sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(&sink);
}

void Analytics::SetHold(std::function<bool()> holding) {
  std::lock_guard lock(mutex_);
  holding_ = std::move(holding);
  holdingThread_ = std::this_thread::get_id();
}

void Analytics::Release() {
  std::vector<AnalyticsEvent> events;
  {
    std::lock_guard lock(mutex_);
    events.swap(held_);
  }
  for (const AnalyticsEvent& event : events) Send(event);
}

void Analytics::Drop() {
  std::lock_guard lock(mutex_);
  held_.clear();
}

void Analytics::LogEvent(std::string_view name, AnalyticsParams params) {
  AnalyticsEvent event{std::string(name), std::move(params)};
  {
    std::lock_guard lock(mutex_);
    if (holding_ && std::this_thread::get_id() == holdingThread_ && holding_()) {
      held_.push_back(std::move(event));
      return;
    }
  }
  Send(event);
}

void Analytics::Send(const AnalyticsEvent& event) {
  // One lock over the whole fan-out keeps every sink's order of events the same, and the worker
  // thread's login event cannot interleave with a main-thread one inside a sink.
  std::lock_guard lock(mutex_);
  for (AnalyticsSink* sink : sinks_) {
    try {
      sink->LogEvent(event);
    } catch (...) {
      // Fire and forget: a broken sink must never take the game down or starve the other sinks.
    }
  }
}

}  // namespace vornak
