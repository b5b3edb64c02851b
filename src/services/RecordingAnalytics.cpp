/*
 * Appends events to a mutex-guarded list; Events copies that list and leaves it intact, while
 * TakeEvents moves it out and empties it under one lock.
 */
#include "services/RecordingAnalytics.h"

#include <utility>

namespace vornak {

void RecordingAnalytics::LogEvent(const AnalyticsEvent& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

std::vector<AnalyticsEvent> RecordingAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<AnalyticsEvent> RecordingAnalytics::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

}  // namespace vornak
