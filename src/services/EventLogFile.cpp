#include "services/EventLogFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/DebugLog.h"

namespace vornak {

namespace {

using Json = nlohmann::ordered_json;

Json ParamsToJson(const AnalyticsParams& params) {
  Json list = Json::array();
  for (const auto& [key, value] : params) {
    std::visit([&list, &key](const auto& v) { list.push_back(Json::array({key, v})); }, value);
  }
  return list;
}

// Compact, as the console prints it. Text that is not valid UTF-8 (a hand-edited catalogue name)
// is written with replacement characters rather than losing the whole line.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

EventLogFile::EventLogFile(std::filesystem::path file, const engine::LocalClock& clock, engine::DebugLog& log)
    : file_(std::move(file)), clock_(clock), log_(log) {}

std::string EventLogFile::ToJsonLine(const AnalyticsEvent& event) {
  Json json = Json::object();
  json["name"] = event.name;
  json["params"] = ParamsToJson(event.params);
  return Dump(json);
}

void EventLogFile::LogEvent(const AnalyticsEvent& event) {
  Json json = Json::object();
  json["time"] = clock_.Now().Format();
  json["name"] = event.name;
  json["params"] = ParamsToJson(event.params);
  const std::string line = Dump(json) + '\n';

  std::lock_guard lock(mutex_);
  // Opened per event so that every line is on disk when LogEvent returns, and a save folder that
  // comes back (a card remounted) is written to again without a restart.
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  if (out) out << line << std::flush;
  if (!out) {
    if (!writeFailing_)
      log_.LogError("analytics: cannot append to " + file_.string() + "; events are dropped");
    writeFailing_ = true;
    return;
  }
  if (writeFailing_) log_.Log("analytics: writing to " + file_.string() + " again");
  writeFailing_ = false;
}

}  // namespace vornak
