// Keeps every event in memory, for tests and the console's `events` command.
#pragma once

#include <mutex>
#include <vector>

#include "services/Analytics.h"

namespace vornak {

class RecordingAnalytics final : public AnalyticsSink {
 public:
  void LogEvent(const AnalyticsEvent& event) override;
  std::vector<AnalyticsEvent> Events() const;
  // Returns the events logged since the previous call and forgets them.
  std::vector<AnalyticsEvent> TakeEvents();

 private:
  mutable std::mutex mutex_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace vornak
