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
  for (const auto& param : params) {
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    const auto& key = param.first;
    std::visit([&list, &key](const auto& v) { list.push_back(Json::array({key, v})); }, param.second);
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

void EventLogFile::RotateBefore(std::uintmax_t lineBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file_, error);
  if (error || size + lineBytes <= maxBytes) return;  // a missing file is started by the append
  std::filesystem::path old = file_;
  old += ".1";
  std::filesystem::rename(file_, old, error);  // replaces the older generation
  const bool failed = static_cast<bool>(error);
  if (error && !rotateFailing_)
    log_.LogError("analytics: cannot move " + file_.string() + " to " + old.string() + ": " + error.message());
  rotateFailing_ = failed;
}

void EventLogFile::LogEvent(const AnalyticsEvent& event) {
  Json json = Json::object();
  json["time"] = clock_.Now().Format();
  json["name"] = event.name;
  json["params"] = ParamsToJson(event.params);
  const std::string line = Dump(json) + '\n';

  std::lock_guard lock(mutex_);
  RotateBefore(line.size());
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
