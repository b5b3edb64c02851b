/*
 * Checks the environment name and reports the result through a callback run by a scheduled
 * routine; Start uses that path and records in initialized_ whether no error came back.
 */
#include "online/InitializeServices.h"

#include <algorithm>

#include "engine/Routine.h"
#include "engine/Scheduler.h"

namespace vornak {

namespace {

// Both parameters are taken by value because the coroutine outlives InitializeAsync; references
// would dangle once it suspends at WaitFrame.
engine::Routine Complete(std::function<void(std::optional<std::string>)> done, std::optional<std::string> error) {
  co_await engine::WaitFrame{};
  done(error);
}

}  // namespace

void InitializeServices::Start() {
  InitializeAsync(InitializationOptions{environment}, [this](std::optional<std::string> error) {
    // Nothing depends on these services, so an error is dropped and not retried.
    initialized_ = !error.has_value();
  });
}

void InitializeServices::InitializeAsync(const InitializationOptions& options,
                                         std::function<void(std::optional<std::string>)> done) {
  const std::string& name = options.environmentName;
  // The empty check comes first since all_of is true for an empty range.
  const bool valid = !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
  std::optional<std::string> error;
  if (!valid) error = "unknown environment";
  scheduler_.StartRoutine(Complete(std::move(done), error));
}

}  // namespace vornak
