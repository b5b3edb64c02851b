/*
 * Starts the outside services in two steps: CheckServiceDependencies asks the platform, and the
 * answer continues in OnDependencyStatus on the worker thread. Only an Available answer creates
 * the default app, logs the login event and adds the push handlers; any other status is logged and
 * ends the start-up there.
 */
#include "online/AppServicesStartup.h"

#include "engine/DebugLog.h"
#include "services/Analytics.h"

namespace vornak {

AppServicesStartup::AppServicesStartup(AppServicesPlatform& platform, PushMessaging& messaging, Analytics& analytics,
                                       engine::DebugLog& log)
    : platform_(platform), messaging_(messaging), analytics_(analytics), log_(log) {}

void AppServicesStartup::CheckServiceDependencies() {
  // The callback keeps a bare this, so this object must outlive the check; the platform's
  // WaitForChecks is the point after which no answer is pending.
  platform_.CheckAndFixDependenciesAsync([this](DependencyStatus status) { OnDependencyStatus(status); });
}

void AppServicesStartup::OnDependencyStatus(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    log_.LogError(std::string("Could not resolve all app services dependencies: ") + DependencyStatusName(status));
    return;
  }
  log_.Log("App services loaded");
  platform_.DefaultInstance();
  analytics_.LogEvent(Analytics::EventLogin);
  messaging_.AddTokenReceived([this](const std::string& token) { OnTokenReceived(token); });
  messaging_.AddMessageReceived([this](const PushMessaging::Message& message) { OnMessageReceived(message); });
}

// The token is a secret: only the fact that one came is logged.
void AppServicesStartup::OnTokenReceived(const std::string&) { log_.Log("Received a push registration token"); }

void AppServicesStartup::OnMessageReceived(const PushMessaging::Message& message) {
  log_.Log("Received a new message from: " + message.from);
}

}  // namespace vornak
