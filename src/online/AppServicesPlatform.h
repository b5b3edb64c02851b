// The app-services platform that carries the analytics and push services: a dependency check
// answered on a worker thread, the default app instance, and the push-message service.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vornak {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class AppServicesPlatform {
 public:
  struct App {
    std::string name;
  };

  // The services keep their files in the cloud folder: it must be a folder that can be written.
  explicit AppServicesPlatform(std::filesystem::path cloudFolder);
  ~AppServicesPlatform();  // waits for a running check
  AppServicesPlatform(const AppServicesPlatform&) = delete;
  AppServicesPlatform& operator=(const AppServicesPlatform&) = delete;

  // The answer comes on a worker thread, after this returns.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer);
  // Main thread: waits until every answer started so far has been delivered.
  void WaitForChecks();
  // Created on the first request; any thread.
  const App& DefaultInstance();

 private:
  std::filesystem::path folder_;
  std::vector<std::thread> workers_;
  std::once_flag appOnce_;
  std::optional<App> app_;
};

}  // namespace vornak
