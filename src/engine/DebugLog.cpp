// The debug log: ordinary and error lines to stderr and to a log file in the save folder.
#include "engine/DebugLog.h"

#include <cerrno>
#include <cstring>

namespace vornak::engine {

DebugLog::~DebugLog() {
  if (file_) std::fclose(file_);
}

void DebugLog::OpenFile(const std::filesystem::path& file) {
  std::FILE* opened = std::fopen(file.c_str(), "a");
  const int error = errno;
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = opened;
  if (!opened) {
    // Losing the file must not stop the game, and stderr is then the only place left to say so.
    std::string message =
        "error: cannot open the debug log " + file.string() + ": " + std::strerror(error) + "\n";
    std::fwrite(message.data(), 1, message.size(), stderr);
  }
}

void DebugLog::SetEchoToStderr(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

void DebugLog::SetKeepLines(bool keep) {
  std::lock_guard lock(mutex_);
  keep_ = keep;
}

void DebugLog::Log(std::string_view line) { Write({}, line); }

void DebugLog::LogError(std::string_view line) { Write("error: ", line); }

std::vector<std::string> DebugLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void DebugLog::Write(std::string_view prefix, std::string_view line) {
  std::string text;
  text.reserve(prefix.size() + line.size() + 1);
  text.append(prefix).append(line).push_back('\n');

  std::lock_guard lock(mutex_);
  // One fwrite per line so that other writers to stderr cannot split it. The file is flushed at
  // once: the lines before a crash are the ones that explain it.
  if (echo_) std::fwrite(text.data(), 1, text.size(), stderr);
  if (file_) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
  }
  if (keep_) lines_.emplace_back(text.data(), text.size() - 1);
}

}  // namespace vornak::engine
