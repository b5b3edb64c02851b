// The analytics seam: log an event by name with ordered parameters, each a text or a 64-bit
// integer. Fire and forget. Safe to call from any thread (the login event comes from a worker).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace vornak {

using AnalyticsValue = std::variant<std::string, int64_t>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void LogEvent(const AnalyticsEvent& event) = 0;
};

// What the game calls. Hands every event to each connected sink; a failing sink is ignored.
class Analytics {
 public:
  // The service's predefined names.
  static constexpr const char* EventLogin = "login";
  static constexpr const char* EventLevelUp = "level_up";
  static constexpr const char* ParameterLevel = "level";
  static constexpr const char* ParameterItemId = "item_id";
  static constexpr const char* ParameterSuccess = "success";
  static constexpr const char* ParameterPrice = "price";

  void AddSink(AnalyticsSink& sink);
  void LogEvent(std::string_view name, AnalyticsParams params = {});

  // Events logged on this thread while `holding` says so (an action's transaction is open) wait
  // for the action's outcome: Release hands them on, Drop forgets them, so an action that could
  // not be saved logs nothing. Events of other threads are never held.
  void SetHold(std::function<bool()> holding);
  void Release();
  void Drop();

 private:
  void Send(const AnalyticsEvent& event);

  std::mutex mutex_;
  std::vector<AnalyticsSink*> sinks_;
  std::function<bool()> holding_;
  std::thread::id holdingThread_;
  std::vector<AnalyticsEvent> held_;
};

}  // namespace vornak
