// The local analytics store: one JSON line per event, with its local time stamp, appended to a
// file in the save folder. At maxBytes the file becomes its one old generation ("<file>.1").
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/LocalClock.h"
#include "services/Analytics.h"

namespace vornak {

namespace engine {
class DebugLog;
}

class EventLogFile final : public AnalyticsSink {
 public:
  static constexpr std::uintmax_t maxBytes = 10 * 1024 * 1024;

  EventLogFile(std::filesystem::path file, const engine::LocalClock& clock, engine::DebugLog& log);
  void LogEvent(const AnalyticsEvent& event) override;

  // {"name": ..., "params": [[key, value], ...]}: the shape shared with the console.
  static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  void RotateBefore(std::uintmax_t lineBytes);

  std::filesystem::path file_;
  const engine::LocalClock& clock_;
  engine::DebugLog& log_;
  std::mutex mutex_;
  bool writeFailing_ = false;
  bool rotateFailing_ = false;  // reports a failing file once, not on every event
};

}  // namespace vornak
