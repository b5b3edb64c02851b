/*
 * Runs the cloud folder's dependency check on a new worker thread for each request and makes the
 * default app once. The threads collect in workers_ until WaitForChecks joins them, which the
 * destructor also does. An answer runs on its worker, so it must not call WaitForChecks: that
 * thread would try to join itself.
 */
#include "online/AppServicesPlatform.h"

#include <unistd.h>

namespace vornak {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

AppServicesPlatform::AppServicesPlatform(std::filesystem::path cloudFolder) : folder_(std::move(cloudFolder)) {}

// The join has to come before the members go: destroying a std::thread that is still joinable ends
// the program.
AppServicesPlatform::~AppServicesPlatform() { WaitForChecks(); }

void AppServicesPlatform::WaitForChecks() {
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

void AppServicesPlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
  workers_.emplace_back([folder = folder_, answer = std::move(answer)] {
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // the fix: a missing folder is made
    DependencyStatus status = DependencyStatus::Available;
    // The error of create_directories is not read, because this test covers it: a failed creation
    // or a plain file at the path ends as UnavailableMissing.
    if (!std::filesystem::is_directory(folder, error)) {
      status = DependencyStatus::UnavailableMissing;
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      status = DependencyStatus::UnavailablePermission;
    }
    answer(status);
  });
}

const AppServicesPlatform::App& AppServicesPlatform::DefaultInstance() {
  // Racing first callers wait for the same App, and app_ is not assigned again, so the returned
  // reference lasts as long as the platform.
  std::call_once(appOnce_, [this] { app_ = App{"[DEFAULT]"}; });
  return *app_;
}

}  // namespace vornak
