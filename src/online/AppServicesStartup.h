// The game's side of the outside services' start-up: the dependency check, the login event once
// it answers, and the push handlers, which only write to the debug log.
#pragma once

#include <string>

#include "online/AppServicesPlatform.h"
#include "online/PushMessaging.h"

namespace vornak {

namespace engine {
class DebugLog;
}
class Analytics;

class AppServicesStartup {
 public:
  AppServicesStartup(AppServicesPlatform& platform, PushMessaging& messaging, Analytics& analytics,
                     engine::DebugLog& log);

  void CheckServiceDependencies();
  // Runs on the check's worker thread: it touches only thread-safe services.
  void OnDependencyStatus(DependencyStatus status);
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessaging::Message& message);

 private:
  AppServicesPlatform& platform_;
  PushMessaging& messaging_;
  Analytics& analytics_;
  engine::DebugLog& log_;
};

}  // namespace vornak
