// The push-message service: a registration token per profile and the messages dropped into the
// signed-in profile's inbox folder, handed to the attached handlers on the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vornak {

namespace engine {
class DebugLog;
class Scheduler;
}  // namespace engine
class LocalGameServices;

class PushMessaging {
 public:
  struct Message {
    std::string from;
    std::string body;
  };
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const Message& message)>;

  static constexpr double kPollSeconds = 2.0;
  static constexpr const char* kInboxFolder = "inbox";
  static constexpr const char* kTokenFile = "push-token";

  PushMessaging(engine::Scheduler& scheduler, engine::DebugLog& log, LocalGameServices& profiles);
  ~PushMessaging();
  PushMessaging(const PushMessaging&) = delete;
  PushMessaging& operator=(const PushMessaging&) = delete;

  // Any thread: the dependency answer attaches them from a worker.
  void AddTokenReceived(TokenHandler handler);
  void AddMessageReceived(MessageHandler handler);

  // Main thread: starts looking at the inbox every kPollSeconds.
  void Start();
  // One look: the token once per profile and run, then every message file ("*.json", in name
  // order), each removed once delivered; an unreadable one is renamed aside.
  void Poll();
  // Main thread: hands a message that came by another way (a server's inbox) to the handlers.
  void Deliver(const Message& message);

 private:
  std::optional<std::string> TokenOf(const std::filesystem::path& profile);

  engine::Scheduler& scheduler_;
  engine::DebugLog& log_;
  LocalGameServices& profiles_;
  std::mutex mutex_;
  std::vector<TokenHandler> tokenHandlers_;
  std::vector<MessageHandler> messageHandlers_;
  std::filesystem::path tokenIssuedFor_;
  size_t tokenHandlersTold_ = 0;
  uint64_t timer_ = 0;
};

}  // namespace vornak
