#include "services/Analytics.h"

namespace vornak {

void Analytics::AddSink(AnalyticsSink& sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(&sink);
}

void Analytics::LogEvent(std::string_view name, AnalyticsParams params) {
  const AnalyticsEvent event{std::string(name), std::move(params)};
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
