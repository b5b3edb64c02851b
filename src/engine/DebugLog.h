// The debug log: ordinary and error lines to stderr and to a log file in the save folder.
// Safe to call from any thread.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::engine {

class DebugLog {
 public:
  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Appends to this file from now on (created if missing); a file that cannot be opened is
  // reported on stderr and logging goes on to stderr alone.
  void OpenFile(const std::filesystem::path& file);
  void SetEchoToStderr(bool echo);
  // Keeps the last lines in memory too, for tests.
  void SetKeepLines(bool keep);

  void Log(std::string_view line);
  void LogError(std::string_view line);

  std::vector<std::string> Lines() const;  // kept lines, errors prefixed with "error: "

 private:
  void Write(std::string_view prefix, std::string_view line);
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
  bool keep_ = false;
  std::vector<std::string> lines_;
};

}  // namespace vornak::engine
